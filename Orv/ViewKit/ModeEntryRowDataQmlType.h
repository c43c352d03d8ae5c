// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/ModeEntryRowData.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `ModeEntryRowData` the QML value type `modeEntryRowData`, the typed value its row
/// reads from a result's `rowData`.
struct ModeEntryRowDataQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::ModeEntryRowData)
    QML_VALUE_TYPE(modeEntryRowData)
};

} // namespace Orv
