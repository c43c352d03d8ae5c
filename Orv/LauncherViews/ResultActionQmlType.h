// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/ResultAction.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `ResultAction` the QML value type `resultAction`, so views can read one and hand
/// it back to C++ unchanged.
struct ResultActionQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::ResultAction)
    QML_VALUE_TYPE(resultAction)
};

} // namespace Orv
