// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// Reads of other programs' selections, under the clipboard history's
/// category ("orv.clipboard"): a line names the target and the size, never
/// the content.
Q_DECLARE_LOGGING_CATEGORY(lcClipboardReader)

} // namespace Orv
