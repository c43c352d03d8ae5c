// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/ResultEntry.h"

#include "Core/Launcher/ResultAction.h"
#include "LauncherViews/ResultColumn.h"
#include "LauncherViews/ResultListModel.h"

#include <QQmlProperty>

#include <algorithm>

namespace Orv {

using namespace Qt::StringLiterals;

ResultEntry::ResultEntry(QQuickItem* parent)
    : QQuickItem(parent) {
    setObjectName(u"orv.resultList.entry"_s);
    // The body follows the row's values where they change, not through
    // connections to this item's own signals: the list makes and drops an
    // item per row at every publish, and five connections each cost more
    // than the rest of the item's making.
}

ResultEntry::~ResultEntry() {
    // The body and rail are children, deleted after this part of the item.
    if (m_body)
        disconnect(m_body, nullptr, this, nullptr);
    if (m_rail)
        disconnect(m_rail, nullptr, this, nullptr);
}

void ResultEntry::attach(ResultListModel* rows, int row) {
    if (!rows || m_rows)
        return;
    m_rows = rows;
    m_index = row;
    // What a row is made with is no change: its handlers are for later
    // ones (a rail made now would be made before the selection's actions
    // are known).
    const QSignalBlocker quiet(this);
    read(false);
}

void ResultEntry::detach() {
    // Told as any change is: whatever still looks at the item sees no row
    // rather than the next one's.
    if (m_rail)
        setRail(nullptr);
    if (QQuickItem* body = m_body.data()) {
        setBody(nullptr);
        delete body;
    }
    const bool hadResult = m_resultStale || m_result.isValid() || !m_resultId.isEmpty();
    const bool showedRail = showsRail();
    m_rows = nullptr;
    m_index = -1;
    m_result = QVariant();
    m_resultStale = false;
    m_resultId.clear();
    m_hasActions = false;
    m_hasActionsStale = false;
    if (hadResult)
        Q_EMIT resultChanged();
    if (!m_rendererUrl.isEmpty()) {
        m_rendererUrl.clear();
        Q_EMIT rendererUrlChanged();
    }
    if (m_selected) {
        m_selected = false;
        Q_EMIT selectedChanged();
    }
    if (showedRail)
        Q_EMIT showsRailChanged();
    setWaitingHeight(0);
    setPosition(QPointF());
}

void ResultEntry::setColumn(ResultColumn* column) {
    m_column = column;
}

void ResultEntry::rowChanged(const QList<int>& roles) {
    read(roles.size() == 1 && roles.first() == ResultListModel::SelectedRole);
}

QVariant ResultEntry::rowData(int role) const {
    return isAttached() ? m_rows->data(m_rows->index(m_index), role) : QVariant();
}

namespace {

// Whether two lists of actions are shown alike, action by action.
bool actionsDrawAlike(const QVariant& a, const QVariant& b) {
    const QVariantList first = a.toList();
    const QVariantList second = b.toList();
    return std::equal(first.cbegin(), first.cend(), second.cbegin(), second.cend(),
                      [](const QVariant& x, const QVariant& y) {
                          return x.value<ResultAction>().drawsAlike(y.value<ResultAction>());
                      });
}

} // namespace

bool ResultEntry::drawsAlike(const QVariant& result, const QVariant& other) {
    const QVariantMap first = result.toMap();
    const QVariantMap second = other.toMap();
    if (first.size() != second.size() || first.isEmpty())
        return false;
    for (auto it = first.cbegin(), end = first.cend(); it != end; ++it) {
        const auto found = second.constFind(it.key());
        if (found == second.cend())
            return false;
        const bool alike = it.key() == QLatin1String("actions")
                               ? actionsDrawAlike(it.value(), found.value())
                               : it.value() == found.value();
        if (!alike)
            return false;
    }
    return true;
}

void ResultEntry::read(bool selectionOnly) {
    if (!isAttached())
        return;
    const bool showedRail = showsRail();
    const bool selected = rowData(ResultListModel::SelectedRole).toBool();
    if (!selectionOnly) {
        if (m_body) {
            // The result map holds the id and the actions: read from it, not
            // asked of the result again.
            const QVariant result = rowData(ResultListModel::ResultRole);
            if (m_resultStale || !drawsAlike(result, m_result)) {
                const QVariantMap values = result.toMap();
                m_result = result;
                m_resultStale = false;
                m_resultId = values.value(u"id"_s).toString();
                m_hasActions = !values.value(u"actions"_s).toList().isEmpty();
                m_hasActionsStale = false;
                changed(BodyResult);
                Q_EMIT resultChanged();
            }
        } else {
            // Most rows of a publish are never drawn nor selected: their
            // result map, and whether they have actions (which makes every
            // action), are read when asked for.
            m_resultStale = true;
            m_hasActionsStale = true;
            m_resultId = rowData(ResultListModel::IdRole).toString();
            changed(BodyResult);
            Q_EMIT resultChanged();
        }
        const QUrl rendererUrl = rowData(ResultListModel::RendererUrlRole).toUrl();
        if (rendererUrl != m_rendererUrl) {
            m_rendererUrl = rendererUrl;
            changed(BodyRendererUrl);
            if (m_column && !signalsBlocked())
                m_column->entryRendererChanged(this);
            Q_EMIT rendererUrlChanged();
        }
    }
    if (selected != m_selected) {
        m_selected = selected;
        changed(BodySelected);
        Q_EMIT selectedChanged();
    }
    if (showsRail() != showedRail) {
        if (m_column && !signalsBlocked())
            m_column->showRail(this);
        Q_EMIT showsRailChanged();
    }
}

bool ResultEntry::hasActions() const {
    if (m_hasActionsStale && isAttached()) {
        m_hasActions = rowData(ResultListModel::HasActionsRole).toBool();
        m_hasActionsStale = false;
    }
    return m_hasActions;
}

QVariant ResultEntry::result() const {
    if (m_resultStale && isAttached()) {
        m_result = rowData(ResultListModel::ResultRole);
        m_resultStale = false;
    }
    return m_result;
}

bool ResultEntry::takePart(QPointer<QQuickItem>& part, QQuickItem* item) {
    if (item == part)
        return false;
    if (part)
        disconnect(part, nullptr, this, nullptr);
    part = item;
    if (item) {
        connect(item, &QQuickItem::implicitHeightChanged, this, &ResultEntry::layOut);
        connect(item, &QObject::destroyed, this, &ResultEntry::layOut);
    }
    return true;
}

void ResultEntry::setBody(QQuickItem* body) {
    if (!takePart(m_body, body))
        return;
    m_bodyProperties = {};
    if (body) {
        QQmlProperty(body, u"pending"_s).connectNotifySignal(this, SLOT(bodyPendingChanged()));
        const QMetaObject* type = body->metaObject();
        const auto find = [type](const char* name) {
            return type->property(type->indexOfProperty(name));
        };
        m_bodyProperties = {find("result"), find("selected"), find("rendererUrl"),
                            find("pendingHeight")};
    }
    giveBody(AllBodyValues);
    Q_EMIT bodyChanged();
    layOut();
}

void ResultEntry::giveBody(quint8 values) {
    if (!m_body)
        return;
    const BodyProperties& properties = m_bodyProperties;
    // The width and heights first: a renderer given a result lays its
    // texts out once, at its width.
    if (values & BodyWidth)
        m_body->setWidth(width());
    if (values & BodyPendingHeight)
        properties.pendingHeight.write(m_body, m_waitingHeight);
    if (values & BodyRendererUrl)
        properties.rendererUrl.write(m_body, m_rendererUrl);
    if (values & BodySelected)
        properties.selected.write(m_body, m_selected);
    if (values & BodyResult)
        properties.result.write(m_body, result());
}

void ResultEntry::changed(quint8 values) {
    // As a handler of the change signal would: not while they are blocked.
    if (!signalsBlocked())
        giveBody(values);
}

void ResultEntry::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    if (newGeometry.width() != oldGeometry.width()) {
        changed(BodyWidth);
        if (m_rail && !signalsBlocked())
            m_rail->setWidth(newGeometry.width());
    }
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The rows below move.
    if (newGeometry.height() != oldGeometry.height() && m_column && !signalsBlocked())
        m_column->relayout();
}

void ResultEntry::setRail(QQuickItem* rail) {
    if (!takePart(m_rail, rail))
        return;
    if (rail)
        rail->setWidth(width());
    Q_EMIT railChanged();
    layOut();
}

void ResultEntry::setWaitingHeight(qreal height) {
    if (qFuzzyCompare(height, m_waitingHeight))
        return;
    m_waitingHeight = height;
    changed(BodyPendingHeight);
    Q_EMIT waitingHeightChanged();
    layOut();
}

qreal ResultEntry::bodyHeight() const {
    return m_body ? m_body->implicitHeight() : m_waitingHeight;
}

qreal ResultEntry::rowHeight() const {
    return bodyHeight() + (m_rail ? m_rail->implicitHeight() : 0);
}

bool ResultEntry::isPending() const {
    return !m_body || m_body->property("pending").toBool();
}

void ResultEntry::bodyPendingChanged() {
    layOut();
}

void ResultEntry::layOut() {
    const qreal bodyHeight = this->bodyHeight();
    const qreal rowHeight = this->rowHeight();
    // The rail sits under the body.
    if (m_rail)
        m_rail->setY(bodyHeight);
    if (bodyHeight != m_toldBodyHeight || rowHeight != m_toldRowHeight) {
        m_toldBodyHeight = bodyHeight;
        m_toldRowHeight = rowHeight;
        setHeight(rowHeight);
        Q_EMIT heightsChanged();
    }
    const bool pending = isPending();
    if (pending != m_toldPending) {
        m_toldPending = pending;
        Q_EMIT pendingChanged();
    }
}

} // namespace Orv
