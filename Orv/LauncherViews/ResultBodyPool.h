// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>

#include <vector>

namespace Orv {

/// The result list's row bodies (`ResultRow`s) and where they wait between
/// rows. Making a body and its renderer is most of a publish's cost, so the
/// bodies of rows that go are kept, when their renderer says it can be
/// rebound (`reusable`), and drawn with the next rows of the same renderer;
/// and in idle time once the list draws some bodies of the given renderers
/// are made ahead, one a turn, so a first publish of those reuses as well.
/// A body waiting here is `pooled`: not drawn, and named so that no one
/// looking for the list's rows finds it. Main thread.
///
///     ResultBodyPool pool(column);
///     pool.setComponent(bodyComponent);
///     QQuickItem* body = pool.take(entry, renderer);
///     if (!body)
///         body = pool.make(entry, result, selected, renderer);
class ResultBodyPool : public QObject {
    Q_OBJECT

public:
    /// Keeps its bodies in an item owned by `list`, out of its scene.
    explicit ResultBodyPool(QQuickItem* list);

    /// The most bodies kept: a little more than two pages of one renderer.
    static constexpr int keptLimit = 100;
    /// How many bodies of each renderer are made ahead: enough for what a
    /// page shows and what follows it in the first frames.
    static constexpr int madeAheadPerRenderer = 40;

    /// The `ResultRow` component the bodies are made from.
    QQmlComponent* component() const { return m_component; }
    void setComponent(QQmlComponent* component);

    /// Where anything but a body that waits unseen (the rail) is held: a
    /// hidden item of no size out of the window's scene, so that what is
    /// made there brings no frame. Kept bodies wait in one of their own,
    /// out of the scene too but not hidden.
    QQuickItem* waitingRoom() const { return m_waitingRoom; }

    /// A new body under `owner` for `renderer` (empty for the default row)
    /// drawing `result`; its renderer is still to be started. Null without
    /// a component.
    QQuickItem* make(QQuickItem* owner, const QVariant& result, bool selected,
                     const QUrl& renderer);
    /// Keeps `body`, whose row goes, for a later row of its renderer; false
    /// when it cannot be rebound or enough are kept. When `keptLimit` are,
    /// the oldest of another renderer's makes room while that renderer has
    /// more than `madeAheadPerRenderer`: the renderer drawing now is the one
    /// that needs them (a mode's rows after the root's).
    bool keep(QQuickItem* body);
    /// The latest body kept for `renderer`, moved to `owner`; null when none
    /// is.
    QQuickItem* take(QQuickItem* owner, const QUrl& renderer);
    int keptCount() const { return m_keptCount; }
    /// Deletes the kept bodies that drew rows, and any beyond
    /// `madeAheadPerRenderer` of a renderer, then makes the renderers' bodies
    /// ahead again (as `makeAhead`): what a visit kept is memory while the
    /// list does not show, and its bodies, made among the visit's rows, hold
    /// on to the heap's pages those rows left. Blank bodies made in idle time
    /// afterwards take little and wait for the next visit as before.
    void renewKept();

    /// Makes bodies of `renderers` ahead, the first now and then one a
    /// turn, each drawing a blank result and making its renderer in idle
    /// time, until each renderer has `madeAheadPerRenderer` kept (or until
    /// one turns out not reusable). Renderers asked for while others are
    /// made ahead follow them.
    void makeAhead(const QList<QUrl>& renderers);
    /// Whether every body asked to be made ahead so far is made.
    bool isMadeAhead() const { return m_madeAhead; }

    /// An item of `component` made under `owner` (its object and visual
    /// parent) with `properties` set as it is made; null when it is no item.
    static QQuickItem* create(QQmlComponent* component, QQuickItem* owner,
                              const QVariantMap& properties = {});

    // What the list asks of a body: its `ResultRow` functions.
    static void start(QQuickItem* body, bool deferred);
    static void finish(QQuickItem* body);
    static void rebound(QQuickItem* body);
    static bool isPending(const QQuickItem* body);

Q_SIGNALS:
    /// A body drawn by a row made its renderer, or was given another
    /// result, and took `height`.
    void bodyMade(const QUrl& renderer, qreal height);
    /// `isMadeAhead` changed.
    void madeAheadChanged();

private Q_SLOTS:
    // A body's `made(height)`.
    void onBodyMade(qreal height);

private:
    void makeOneAhead();
    // Deletes the oldest body kept of the renderer other than `renderer`
    // with the most kept beyond `madeAheadPerRenderer`; false when none
    // has more.
    bool dropForRenderer(const QUrl& renderer);
    static void setPooled(QQuickItem* body, bool pooled);

    QPointer<QQmlComponent> m_component;
    QQuickItem* m_bodyRoom = nullptr;
    QQuickItem* m_waitingRoom = nullptr;
    struct Kept {
        QPointer<QQuickItem> body;
        /// Taken by a row once: not made ahead blank.
        bool drewRow = false;
    };
    QHash<QUrl, std::vector<Kept>> m_kept;
    int m_keptCount = 0;
    QList<QUrl> m_ahead;
    /// Every renderer asked for in `makeAhead`, in that order.
    QList<QUrl> m_madeAheadRenderers;
    QPointer<QQuickItem> m_makingAhead;
    bool m_madeAhead = false;
};

} // namespace Orv
