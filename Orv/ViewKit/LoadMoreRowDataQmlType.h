// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/LoadMoreRowData.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `LoadMoreRowData` the QML value type `loadMoreRowData`, the typed value its row
/// reads from a result's `rowData`.
struct LoadMoreRowDataQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::LoadMoreRowData)
    QML_VALUE_TYPE(loadMoreRowData)
};

} // namespace Orv
