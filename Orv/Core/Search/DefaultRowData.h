// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace Orv {

/// What the launcher's `DefaultRowRenderer` draws beyond a result's common
/// values: the badge naming the kind of result at the row's end. Plain value;
/// any thread. A gadget for the views (`defaultRowData`).
struct DefaultRowData {
    Q_GADGET
    /// "default", which the row checks before it draws a result's `rowData`.
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString badge MEMBER badge CONSTANT)

public:
    static QString kind() { return QStringLiteral("default"); }

    /// The `rowData` of a result the default row badges with `badge`: what
    /// such a result's `SearchResult::rowData` returns.
    static QVariant withBadge(const QString& badge) {
        return QVariant::fromValue(DefaultRowData{.badge = badge});
    }

    /// The kind of result, such as "System", drawn on an unselected row;
    /// empty for no badge.
    QString badge;

    friend bool operator==(const DefaultRowData&, const DefaultRowData&) = default;
};

} // namespace Orv
