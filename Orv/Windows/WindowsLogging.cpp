// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/WindowsLogging.h"

namespace Orv {

Q_LOGGING_CATEGORY(lcFocus, "orv.focus")

} // namespace Orv
