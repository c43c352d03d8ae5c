// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/ClipboardReaderLogging.h"

namespace Orv {

Q_LOGGING_CATEGORY(lcClipboardReader, "orv.clipboard")

} // namespace Orv
