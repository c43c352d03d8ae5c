// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/ModeChrome.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `ModeChrome` the QML type `ModeChrome`, so the panel's views bind
/// to a mode's chrome by its properties, typed.
struct ModeChromeQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::ModeChrome)
    QML_NAMED_ELEMENT(ModeChrome)
    QML_UNCREATABLE("a feature registers its modes' chrome")
};

} // namespace Orv
