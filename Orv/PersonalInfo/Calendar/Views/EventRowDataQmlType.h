// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Calendar/Launcher/EventRowData.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `EventRowData` the QML value type `eventRowData`, the typed value
/// the event row reads from a result's `rowData`.
struct EventRowDataQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::EventRowData)
    QML_VALUE_TYPE(eventRowData)
};

} // namespace Orv
