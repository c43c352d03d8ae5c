// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/ShellLogging.h"

namespace Orv {

// Defines the header's categories once; logging rules such as "orv.updates.debug=false" match
// these name strings.
Q_LOGGING_CATEGORY(lcHotkeys, "orv.hotkeys")
Q_LOGGING_CATEGORY(lcUpdates, "orv.updates")
Q_LOGGING_CATEGORY(lcPermissions, "orv.permissions")

} // namespace Orv
