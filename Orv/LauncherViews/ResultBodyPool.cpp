// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/ResultBodyPool.h"

#include "LauncherViews/ResultListModel.h"

#include <QQmlEngine>
#include <QTimer>

#include <algorithm>

namespace Orv {

using namespace Qt::StringLiterals;

ResultBodyPool::ResultBodyPool(QQuickItem* list)
    : m_bodyRoom(new QQuickItem)
    , m_waitingRoom(new QQuickItem) {
    // Owned by the list but out of its window's scene: a body made, kept or
    // rebound here changes nothing drawn, and so asks for no frame. Not
    // hidden: a body would then change its visibility, and every item in
    // it with it, each time it came and went, and what binds to those
    // (its layout, which texts show) would lay it out again both ways.
    m_bodyRoom->setParent(list);
    m_waitingRoom->setParent(list);
    m_waitingRoom->setVisible(false);
}

void ResultBodyPool::setComponent(QQmlComponent* component) {
    m_component = component;
}

void ResultBodyPool::setPooled(QQuickItem* body, bool pooled) {
    body->setProperty("pooled", pooled);
}

QQuickItem* ResultBodyPool::create(QQmlComponent* component, QQuickItem* owner,
                                   const QVariantMap& properties) {
    if (!component || !owner)
        return nullptr;
    QObject* made = component->beginCreate(component->creationContext());
    auto* item = qobject_cast<QQuickItem*>(made);
    if (!item) {
        delete made;
        return nullptr;
    }
    // Owned, as drawn, by `owner` from the start: its bindings see their
    // parent as they complete.
    item->setParent(owner);
    item->setParentItem(owner);
    if (!properties.isEmpty())
        component->setInitialProperties(item, properties);
    component->completeCreate();
    return item;
}

QQuickItem* ResultBodyPool::make(QQuickItem* owner, const QVariant& result, bool selected,
                                 const QUrl& renderer) {
    QQuickItem* body = create(m_component, owner,
                              {
                                  {u"result"_s, result},
                                  {u"selected"_s, selected},
                                  {u"rendererUrl"_s, renderer},
                                  {u"pooled"_s, owner == m_bodyRoom},
                              });
    if (body)
        connect(body, SIGNAL(made(double)), this, SLOT(onBodyMade(qreal)));
    return body;
}

bool ResultBodyPool::keep(QQuickItem* body) {
    if (!body || !body->property("reusable").toBool())
        return false;
    if (m_keptCount >= keptLimit && !dropForRenderer(body->property("rendererUrl").toUrl()))
        return false;
    const bool drewRow = body->parentItem() != m_bodyRoom;
    if (drewRow) {
        body->setProperty("selected", false);
        body->setParent(m_bodyRoom);
        body->setParentItem(m_bodyRoom);
        setPooled(body, true);
    }
    m_kept[body->property("rendererUrl").toUrl()].push_back({body, drewRow});
    ++m_keptCount;
    return true;
}

bool ResultBodyPool::dropForRenderer(const QUrl& renderer) {
    std::vector<Kept>* most = nullptr;
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        if (it.key() != renderer && it->size() > size_t(madeAheadPerRenderer) &&
            (!most || it->size() > most->size()))
            most = &it.value();
    }
    if (!most)
        return false;
    const QPointer<QQuickItem> oldest = most->front().body;
    most->erase(most->begin());
    --m_keptCount;
    delete oldest.data();
    return true;
}

QQuickItem* ResultBodyPool::take(QQuickItem* owner, const QUrl& renderer) {
    const auto found = m_kept.find(renderer);
    if (found == m_kept.end())
        return nullptr;
    std::vector<Kept>& kept = found.value();
    while (!kept.empty()) {
        QPointer<QQuickItem> body = kept.back().body;
        kept.pop_back();
        --m_keptCount;
        if (!body)
            continue;
        body->setParent(owner);
        body->setParentItem(owner);
        setPooled(body, false);
        return body;
    }
    return nullptr;
}

void ResultBodyPool::renewKept() {
    bool renewed = false;
    for (std::vector<Kept>& kept : m_kept) {
        while (kept.size() > size_t(madeAheadPerRenderer)) {
            delete kept.back().body.data();
            kept.pop_back();
            --m_keptCount;
        }
        const auto drewRow = std::remove_if(kept.begin(), kept.end(), [](const Kept& waiting) {
            if (!waiting.drewRow)
                return false;
            delete waiting.body.data();
            return true;
        });
        renewed = renewed || drewRow != kept.end();
        m_keptCount -= int(kept.end() - drewRow);
        kept.erase(drewRow, kept.end());
    }
    if (renewed)
        makeAhead(m_madeAheadRenderers);
}

void ResultBodyPool::makeAhead(const QList<QUrl>& renderers) {
    for (const QUrl& renderer : renderers) {
        if (!m_madeAheadRenderers.contains(renderer))
            m_madeAheadRenderers.append(renderer);
        if (!m_ahead.contains(renderer))
            m_ahead.append(renderer);
    }
    if (m_ahead.isEmpty())
        return;
    if (m_madeAhead) {
        m_madeAhead = false;
        Q_EMIT madeAheadChanged();
    }
    makeOneAhead();
}

void ResultBodyPool::makeOneAhead() {
    // One body at a time: the one on its way asks for the next once made.
    if (m_makingAhead)
        return;
    while (!m_ahead.isEmpty()) {
        const auto found = m_kept.constFind(m_ahead.first());
        const size_t kept = found == m_kept.cend() ? 0 : found->size();
        if (kept < size_t(madeAheadPerRenderer) && m_keptCount < keptLimit)
            break;
        m_ahead.removeFirst();
    }
    if (m_ahead.isEmpty()) {
        if (!m_madeAhead) {
            m_madeAhead = true;
            Q_EMIT madeAheadChanged();
        }
        return;
    }
    // What a body made ahead draws until a row takes it: a result with
    // every value empty.
    m_makingAhead = make(m_bodyRoom, ResultListModel::emptyResultMap(), false, m_ahead.first());
    if (m_makingAhead)
        start(m_makingAhead, true);
}

void ResultBodyPool::onBodyMade(qreal height) {
    auto* body = qobject_cast<QQuickItem*>(sender());
    if (!body)
        return;
    if (body == m_makingAhead) {
        m_makingAhead = nullptr;
        // A renderer that cannot be rebound is made ahead no more.
        if (body->parentItem() == m_bodyRoom && !keep(body)) {
            m_ahead.removeFirst();
            body->deleteLater();
        } else if (body->parentItem() == m_bodyRoom) {
            // A visit rebinds every kept body it draws with; once here, so
            // that what runs the first time only (the script engine compiles
            // a function on its first few calls) runs in idle time.
            rebound(body);
        }
        // One body a turn, never a page.
        QTimer::singleShot(0, this, &ResultBodyPool::makeOneAhead);
        return;
    }
    if (body->parentItem() != m_bodyRoom)
        Q_EMIT bodyMade(body->property("rendererUrl").toUrl(), height);
}

void ResultBodyPool::start(QQuickItem* body, bool deferred) {
    QMetaObject::invokeMethod(body, "start", Q_ARG(bool, deferred));
}

void ResultBodyPool::finish(QQuickItem* body) {
    QMetaObject::invokeMethod(body, "finish");
}

void ResultBodyPool::rebound(QQuickItem* body) {
    QMetaObject::invokeMethod(body, "rebound");
}

bool ResultBodyPool::isPending(const QQuickItem* body) {
    return body->property("pending").toBool();
}

} // namespace Orv
