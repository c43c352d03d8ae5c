// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Windows/FocusMode/FocusGlassControlsRowData.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `FocusGlassControlsRowData` the QML value type
/// `focusGlassControlsRowData`, the typed value `FocusGlassControlsRow` reads
/// from a result's `rowData`.
struct FocusGlassControlsRowDataQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::FocusGlassControlsRowData)
    QML_VALUE_TYPE(focusGlassControlsRowData)
};

} // namespace Orv
