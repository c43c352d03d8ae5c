// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Kaomoji/Faces/FaceRowData.h"

#include <QtQml/qqml.h>

namespace Orv {

// recipe: begin rowDataQmlType
/// Makes `FaceRowData` the QML value type `faceRowData` of Orv.Kaomoji, the
/// typed value `FaceRow` reads from a result's `rowData`.
struct FaceRowDataQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::FaceRowData)
    QML_VALUE_TYPE(faceRowData)
};
// recipe: end rowDataQmlType

} // namespace Orv
