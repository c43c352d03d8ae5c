// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/ClipboardLogging.h"

namespace Orv {

// Debug lines (the mode's listing counts) only when asked for.
Q_LOGGING_CATEGORY(lcClipboard, "orv.clipboard", QtInfoMsg)

} // namespace Orv
