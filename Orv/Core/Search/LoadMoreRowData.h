// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace Orv {

/// What the launcher kit's `LoadMoreRow` draws beside the result's symbol.
/// Plain value; any thread. A gadget for the views (`loadMoreRowData`).
struct LoadMoreRowData {
    Q_GADGET
    /// "loadMore", which the row checks before it draws a result's `rowData`.
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)

public:
    static QString kind() { return QStringLiteral("loadMore"); }

    /// The row's one line, such as "Scroll to load more…".
    QString label;

    friend bool operator==(const LoadMoreRowData&, const LoadMoreRowData&) = default;
};

} // namespace Orv
