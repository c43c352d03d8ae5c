// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/LauncherToast.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `LauncherToast` the QML value type `launcherToast`, so views can read one and hand
/// it back to C++ unchanged.
struct LauncherToastQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::LauncherToast)
    QML_VALUE_TYPE(launcherToast)
};

} // namespace Orv
