// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Clipboard/Search/ClipboardEntryRowData.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `ClipboardEntryRowData` the QML value type `clipboardEntryRowData`,
/// the typed value an entry's row reads from a result's `rowData`.
struct ClipboardEntryRowDataQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::ClipboardEntryRowData)
    QML_VALUE_TYPE(clipboardEntryRowData)
};

} // namespace Orv
