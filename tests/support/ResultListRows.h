// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "QmlViewFixture.h"

#include <QQuickItem>

#include <algorithm>

namespace Orv::Testing {

/// What a loaded `ResultList` shows of its rows, read as a person scrolling
/// it would see it: its scroller ("orv.resultList.scroller") and its row
/// entries ("orv.resultList.entry").
class ResultListRows {
public:
    explicit ResultListRows(const QmlViewFixture& view)
        : m_view(view) {}

    QQuickItem* scroller() const { return m_view.find(QStringLiteral("orv.resultList.scroller")); }

    /// The row entries, in list order.
    QList<QQuickItem*> entries() const {
        QList<QQuickItem*> list = m_view.findAll(QStringLiteral("orv.resultList.entry"));
        std::sort(list.begin(), list.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->property("index").toInt() < b->property("index").toInt();
        });
        return list;
    }

    /// Whether `entry` lies within a view's height of what the list shows:
    /// the rows the list makes without being asked.
    bool isNearView(const QQuickItem* entry) const {
        const QQuickItem* view = scroller();
        const qreal top = view->property("contentY").toReal();
        const qreal height = view->height();
        return entry->y() + entry->height() >= top - height && entry->y() <= top + 2 * height;
    }

    /// Whether a row near the view still waits for its renderer.
    bool nearViewPending() const {
        const QList<QQuickItem*> list = entries();
        return std::any_of(list.cbegin(), list.cend(), [this](const QQuickItem* entry) {
            return entry->property("pending").toBool() && isNearView(entry);
        });
    }

    /// Scrolls the list to the end of its rows.
    void scrollToEnd() const {
        QQuickItem* view = scroller();
        view->setProperty("contentY",
                          std::max(0.0, view->property("contentHeight").toReal() - view->height()));
    }

private:
    const QmlViewFixture& m_view;
};

} // namespace Orv::Testing
