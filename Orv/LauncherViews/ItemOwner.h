// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// Moves an item made in QML to another owner. QML can set an item's visual
/// parent only; the object parent stays the one it was made under, which
/// deletes the item with it. A list that keeps row bodies past their rows
/// needs both moved. Main thread.
class ItemOwner : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// Makes `owner` both the object parent and the visual parent of
    /// `item`; the item is deleted with its owner from then on.
    Q_INVOKABLE static void adopt(QQuickItem* item, QQuickItem* owner) {
        if (!item || !owner)
            return;
        item->setParent(owner);
        item->setParentItem(owner);
    }
};

} // namespace Orv
