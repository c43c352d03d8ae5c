// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/AppLogging.h"

namespace Orv {

Q_LOGGING_CATEGORY(lcApp, "orv.app")

} // namespace Orv
