// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/ResultIcon.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `ResultIcon` the QML value type `resultIcon`, so views can read one and hand
/// it back to C++ unchanged.
struct ResultIconQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::ResultIcon)
    QML_VALUE_TYPE(resultIcon)
};

} // namespace Orv
