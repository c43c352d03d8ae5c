// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaProperty>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class ResultColumn;
class ResultListModel;

/// One place in the launcher's result list: the row of a `ResultListModel`
/// it is attached to, which its list tells it as rows come, go, move and
/// change, and the items the list makes
/// for it (its body, and its rail while selected), which give it its height.
/// It gives its body what the body draws (`result`, `selected`,
/// `rendererUrl`, its width and, as `pendingHeight`, the waiting height)
/// from when the body is set until it is taken away: a body kept for a
/// later row then draws that row without new bindings.
/// The list makes one for every result of a publish, most of them never
/// drawn, so it holds what the list reads of its row in C++ rather than in
/// bindings and required properties, whose set-up costs a page of rows more
/// than their bodies do. Main thread.
///
/// `ResultColumn` makes one for each row and attaches it:
///
///     auto* entry = new ResultEntry(column);
///     entry->attach(rows, row);
///     ...
///     entry->setIndex(row + 1);         // a row was inserted above it
///     entry->rowChanged({});            // its row changed
class ResultEntry : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    /// The row's `ResultListModel::ResultRole` map: what a row body draws.
    Q_PROPERTY(QVariant result READ result NOTIFY resultChanged)
    /// The result's id.
    Q_PROPERTY(QString resultId READ resultId NOTIFY resultChanged)
    /// The component that draws the result; empty for the default row.
    Q_PROPERTY(QUrl rendererUrl READ rendererUrl NOTIFY rendererUrlChanged)
    /// Whether the result has further actions.
    Q_PROPERTY(bool hasActions READ hasActions NOTIFY resultChanged)
    /// Whether the row is the selected one.
    Q_PROPERTY(bool selected READ isSelected NOTIFY selectedChanged)
    /// The row's place now; -1 once it is gone. Read when needed (a click,
    /// a test): nothing binds to it, and rows move on most publishes.
    Q_PROPERTY(int index READ index)
    /// Whether the row shows the rail of its actions: selected, with some.
    Q_PROPERTY(bool showsRail READ showsRail NOTIFY showsRailChanged)
    /// The row's body, made by the list when the row starts; null until then.
    /// A body is a `ResultRow`, or an item with its properties.
    Q_PROPERTY(QQuickItem* body READ body WRITE setBody NOTIFY bodyChanged)
    /// The selected row's rail, lent by the list while it is shown, and
    /// placed under the body at the row's width.
    Q_PROPERTY(QQuickItem* rail READ rail WRITE setRail NOTIFY railChanged)
    /// The height the row takes while it has no body.
    Q_PROPERTY(
        qreal waitingHeight READ waitingHeight WRITE setWaitingHeight NOTIFY waitingHeightChanged)
    /// The height of the body, or the waiting height without one.
    Q_PROPERTY(qreal bodyHeight READ bodyHeight NOTIFY heightsChanged)
    /// The height the row takes, its rail included: the item's height.
    Q_PROPERTY(qreal rowHeight READ rowHeight NOTIFY heightsChanged)
    /// Whether the row has a body.
    Q_PROPERTY(bool started READ isStarted NOTIFY bodyChanged)
    /// Whether the row waits for its body, or for its body's renderer.
    Q_PROPERTY(bool pending READ isPending NOTIFY pendingChanged)

public:
    explicit ResultEntry(QQuickItem* parent = nullptr);
    ~ResultEntry() override;

    /// Makes this the place of `rows`' row `row`, read now. Called as the
    /// list adds the item, and again only after `detach`.
    Q_INVOKABLE void attach(Orv::ResultListModel* rows, int row);
    /// Its row went: the item is made again as a new one, of no row, so the
    /// list can keep it for a later row. What it still holds of the row
    /// (a body not taken back) goes.
    void detach();
    /// The row is at `index` now, as rows came, went or moved; -1 once it
    /// is gone. The list keeps this rather than a persistent index per
    /// row, which the model would update one by one at every change.
    void setIndex(int index) { m_index = index; }
    /// The row's `roles` changed (every one when empty): read them again.
    void rowChanged(const QList<int>& roles);
    /// The list that made it, told of what changes its place and rail.
    void setColumn(ResultColumn* column);

    /// Whether two `ResultRole` maps draw the same row: every value alike
    /// but what the actions run, which no row draws. A row that stays
    /// across publishes gets a fresh result each time, mostly one that
    /// draws as before: its body is then not given it again.
    static bool drawsAlike(const QVariant& result, const QVariant& other);

    QVariant result() const;                                      ///< See the property.
    QString resultId() const { return m_resultId; }               ///< See the property.
    QUrl rendererUrl() const { return m_rendererUrl; }            ///< See the property.
    bool hasActions() const;                                      ///< See the property.
    bool isSelected() const { return m_selected; }                ///< See the property.
    int index() const { return m_index; }                         ///< See the property.
    bool showsRail() const { return m_selected && hasActions(); } ///< See the property.
    QQuickItem* body() const { return m_body; }                   ///< See the property.
    void setBody(QQuickItem* body);                               ///< See the property.
    QQuickItem* rail() const { return m_rail; }                   ///< See the property.
    void setRail(QQuickItem* rail);                               ///< See the property.
    qreal waitingHeight() const { return m_waitingHeight; }       ///< See the property.
    void setWaitingHeight(qreal height);                          ///< See the property.
    qreal bodyHeight() const;                                     ///< See the property.
    qreal rowHeight() const;                                      ///< See the property.
    bool isStarted() const { return m_body != nullptr; }          ///< See the property.
    bool isPending() const;                                       ///< See the property.

Q_SIGNALS:
    void resultChanged();        ///< See the property.
    void rendererUrlChanged();   ///< See the property.
    void selectedChanged();      ///< See the property.
    void showsRailChanged();     ///< See the property.
    void bodyChanged();          ///< See the property.
    void railChanged();          ///< See the property.
    void waitingHeightChanged(); ///< See the property.
    void heightsChanged();       ///< See the properties.
    void pendingChanged();       ///< See the property.

private Q_SLOTS:
    // The body's renderer was made, or asked for.
    void bodyPendingChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // Reads the row's roles: every one, or only whether it is selected.
    void read(bool selectionOnly);
    // Whether it is attached to a row still there.
    bool isAttached() const { return m_rows && m_index >= 0; }
    // The row's `role`.
    QVariant rowData(int role) const;
    // Makes `item` the body or rail held in `part`, followed for its height;
    // false when it already is.
    bool takePart(QPointer<QQuickItem>& part, QQuickItem* item);
    // Tells what the height and waiting now depend on, when they changed.
    void layOut();
    // What the body is given.
    enum BodyValue : quint8 {
        BodyResult = 0x1,
        BodySelected = 0x2,
        BodyRendererUrl = 0x4,
        BodyWidth = 0x8,
        BodyPendingHeight = 0x10,
        AllBodyValues = 0x1f,
    };
    // Gives the body, if any, the `values` it draws from this row.
    void giveBody(quint8 values);
    // The row's `values` changed: the body is given them.
    void changed(quint8 values);
    // Where the body keeps what it is given.
    struct BodyProperties {
        QMetaProperty result;
        QMetaProperty selected;
        QMetaProperty rendererUrl;
        QMetaProperty pendingHeight;
    };

    QPointer<ResultListModel> m_rows;
    QPointer<ResultColumn> m_column;
    int m_index = -1;
    // Made when first asked for after the row changed (`m_resultStale`).
    mutable QVariant m_result;
    mutable bool m_resultStale = false;
    QString m_resultId;
    QUrl m_rendererUrl;
    // Read when first asked for after the row changed
    // (`m_hasActionsStale`): only the selected row's rail needs it.
    mutable bool m_hasActions = false;
    mutable bool m_hasActionsStale = false;
    bool m_selected = false;
    QPointer<QQuickItem> m_body;
    BodyProperties m_bodyProperties;
    QPointer<QQuickItem> m_rail;
    QMetaObject::Connection m_bodyHeight;
    QMetaObject::Connection m_railHeight;
    qreal m_waitingHeight = 0;
    // What was last told, so only a change is.
    qreal m_toldBodyHeight = 0;
    qreal m_toldRowHeight = 0;
    bool m_toldPending = true;
};

} // namespace Orv
