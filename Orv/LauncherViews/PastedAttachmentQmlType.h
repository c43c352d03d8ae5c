// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/PastedAttachment.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `PastedAttachment` the QML value type `pastedAttachment`, so views can read one and hand
/// it back to C++ unchanged.
struct PastedAttachmentQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::PastedAttachment)
    QML_VALUE_TYPE(pastedAttachment)
};

} // namespace Orv
