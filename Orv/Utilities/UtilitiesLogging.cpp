// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/UtilitiesLogging.h"

namespace Orv {

Q_LOGGING_CATEGORY(lcApps, "orv.apps")

} // namespace Orv
