// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/SystemControlLogging.h"

namespace Orv {

Q_LOGGING_CATEGORY(lcSystem, "orv.system")

} // namespace Orv
