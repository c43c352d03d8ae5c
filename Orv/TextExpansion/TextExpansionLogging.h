// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// Placeholders and the selected text ("orv.textExpansion"). What a
/// placeholder resolves to, a template or a selection's text is never logged.
Q_DECLARE_LOGGING_CATEGORY(lcTextExpansion)

} // namespace Orv
