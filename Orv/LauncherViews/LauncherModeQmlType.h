// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/LauncherMode.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `LauncherMode` the QML value type `launcherMode`, so views can read one and hand
/// it back to C++ unchanged.
struct LauncherModeQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::LauncherMode)
    QML_VALUE_TYPE(launcherMode)
};

} // namespace Orv
