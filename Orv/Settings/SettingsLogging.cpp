// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/SettingsLogging.h"

namespace Orv {

Q_LOGGING_CATEGORY(lcSettings, "orv.settings")

} // namespace Orv
