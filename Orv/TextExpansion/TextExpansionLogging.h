// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// Placeholders and the selected text ("orv.textExpansion"). What a
/// placeholder resolves to, a template or a selection's text is never logged.
Q_DECLARE_LOGGING_CATEGORY(lcTextExpansion)

/// The type-anywhere snippet expander ("orv.expander"): why it could not
/// start or stopped. No key, typed character or clipboard content is ever
/// logged.
Q_DECLARE_LOGGING_CATEGORY(lcExpander)

} // namespace Orv
