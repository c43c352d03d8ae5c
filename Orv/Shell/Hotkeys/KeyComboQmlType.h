// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Keyboard/KeyCombo.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `KeyCombo` the QML value type `keyCombo`, so views can hold one in a
/// property and hand it back to C++ unchanged.
struct KeyComboQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::KeyCombo)
    QML_VALUE_TYPE(keyCombo)
};

} // namespace Orv
