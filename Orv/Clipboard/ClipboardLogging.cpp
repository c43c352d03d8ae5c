// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/ClipboardLogging.h"

namespace Orv {

Q_LOGGING_CATEGORY(lcClipboard, "orv.clipboard")

} // namespace Orv
