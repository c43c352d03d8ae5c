// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// Global hot keys and their registration ("orv.hotkeys").
Q_DECLARE_LOGGING_CATEGORY(lcHotkeys)
/// Software updates ("orv.updates").
Q_DECLARE_LOGGING_CATEGORY(lcUpdates)
/// Desktop permissions and their probes ("orv.permissions").
Q_DECLARE_LOGGING_CATEGORY(lcPermissions)

} // namespace Orv
