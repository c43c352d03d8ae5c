// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/DefaultRowData.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `DefaultRowData` the QML value type `defaultRowData`, the typed value
/// `DefaultRowRenderer` reads from a result's `rowData`.
struct DefaultRowDataQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::DefaultRowData)
    QML_VALUE_TYPE(defaultRowData)
};

} // namespace Orv
