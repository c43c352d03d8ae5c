// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Utilities/Calculator/CalculatorRowData.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `CalculatorRowData` the QML value type `calculatorRowData`, the typed
/// value `CalculatorRow` reads from a result's `rowData`.
struct CalculatorRowDataQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::CalculatorRowData)
    QML_VALUE_TYPE(calculatorRowData)
};

} // namespace Orv
