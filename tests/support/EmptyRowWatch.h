// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "QmlViewFixture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

namespace Orv::Testing {

/// Looks at every frame of a view holding the launcher's result list, once
/// its items are laid out and before it is drawn, and notes each row that
/// frame draws without its renderer: a row in the list's view, or the
/// selected row wherever it is. Rows show as "frame N: <result id>". Main
/// thread; lives no longer than the view.
class EmptyRowWatch {
public:
    explicit EmptyRowWatch(const QmlViewFixture& view)
        : m_view(view) {
        m_connection = QObject::connect(
            view.window(), &QQuickWindow::afterAnimating, view.window(), [this] { look(); },
            Qt::DirectConnection);
    }
    ~EmptyRowWatch() { QObject::disconnect(m_connection); }
    EmptyRowWatch(const EmptyRowWatch&) = delete;
    EmptyRowWatch& operator=(const EmptyRowWatch&) = delete;

    /// The rows drawn empty so far.
    QStringList emptyRows() const { return m_emptyRows; }
    /// Whether a frame showed rows.
    bool sawRows() const { return m_sawRows; }
    /// Waits for the next frame to be laid out and looked at; false when
    /// none comes within 5 s.
    bool waitForFrame() {
        const int seen = m_frame;
        return QTest::qWaitFor([&] { return m_frame > seen; }, 5000);
    }

private:
    void look() {
        ++m_frame;
        const QQuickItem* scroller = m_view.find(QStringLiteral("orv.resultList.scroller"));
        if (!scroller)
            return;
        for (QQuickItem* entry : m_view.findAll(QStringLiteral("orv.resultList.entry"))) {
            if (!entry->isVisible())
                continue;
            const qreal top = entry->mapToItem(scroller, QPointF(0, 0)).y();
            const bool inView = top < scroller->height() && top + entry->height() > 0;
            m_sawRows = m_sawRows || inView;
            if ((inView || entry->property("selected").toBool()) &&
                entry->property("pending").toBool()) {
                m_emptyRows.append(QStringLiteral("frame %1: %2")
                                       .arg(m_frame)
                                       .arg(entry->property("resultId").toString()));
            }
        }
    }

    const QmlViewFixture& m_view;
    QMetaObject::Connection m_connection;
    int m_frame = 0;
    bool m_sawRows = false;
    QStringList m_emptyRows;
};

} // namespace Orv::Testing
