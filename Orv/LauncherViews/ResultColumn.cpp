// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/ResultColumn.h"

#include "Core/Observable/AssignIfChanged.h"

#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace Orv {

ResultColumn::ResultColumn(QQuickItem* parent)
    : QQuickItem(parent) {
    connect(&m_bodies, &ResultBodyPool::bodyMade, this, [this](const QUrl& renderer, qreal height) {
        m_rendererHeights.insert(renderer, height);
    });
    connect(&m_bodies, &ResultBodyPool::madeAheadChanged, this,
            &ResultColumn::bodiesMadeAheadChanged);
}

ResultColumn::~ResultColumn() {
    if (m_rows)
        disconnect(m_rows, nullptr, this, nullptr);
    // The entries are not its children, so that taking one out searches no
    // list of them: they go here, in the order the column lists them, so
    // each leaves from the front of that list.
    const QList<QQuickItem*> children = childItems();
    for (QQuickItem* child : children) {
        if (auto* entry = qobject_cast<ResultEntry*>(child); entry && !entry->parent())
            delete entry;
    }
    m_entries.clear();
    dropSpareEntries();
}

void ResultColumn::setRows(ResultListModel* rows) {
    if (rows == m_rows)
        return;
    if (m_rows)
        disconnect(m_rows, nullptr, this, nullptr);
    m_rows = rows;
    if (rows) {
        connect(rows, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    makeEntries(first, last);
                    makeFeatureRowsAhead();
                });
        // The bodies of rows that go are kept before the rows go.
        connect(rows, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) { keepBodies(first, last); });
        connect(rows, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) { removeEntries(first, last); });
        connect(rows, &QAbstractItemModel::rowsMoved, this,
                [this](const QModelIndex&, int first, int last, const QModelIndex&,
                       int destination) { moveEntries(first, last, destination); });
        connect(rows, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                       const QList<int>& roles) {
                    for (int row = std::max(topLeft.row(), 0);
                         row <= bottomRight.row() && row < count(); ++row)
                        m_entries[size_t(row)]->rowChanged(roles);
                });
        connect(rows, &QAbstractItemModel::modelReset, this, &ResultColumn::remakeEntries);
        connect(rows, &QAbstractItemModel::layoutAboutToBeChanged, this,
                &ResultColumn::holdRowsForLayout);
        connect(rows, &QAbstractItemModel::layoutChanged, this, &ResultColumn::followRows);
        connect(rows, &QObject::destroyed, this, &ResultColumn::clearEntries);
        // Sent at the end of a publish, after the new rows were made, and
        // as the selection moves. Rows that were out of view and still
        // wait may have come into it as rows above them went.
        const auto startNewRows = [this] {
            startRows();
            finishRowsInView();
        };
        connect(rows, &ResultListModel::rowsPublished, this, startNewRows);
        connect(rows, &ResultListModel::selectedResultChanged, this, startNewRows);
    }
    remakeEntries();
    Q_EMIT rowsChanged();
}

ResultEntry* ResultColumn::itemAt(int index) const {
    return index >= 0 && index < count() ? m_entries[size_t(index)] : nullptr;
}

void ResultColumn::makeEntries(int first, int last) {
    if (first < 0 || first > count() || last < first)
        return;
    std::vector<ResultEntry*> made;
    made.reserve(size_t(last - first + 1));
    for (int row = first; row <= last; ++row) {
        ResultEntry* entry = takeSpareEntry();
        entry->setParentItem(this);
        entry->setWidth(entryWidth());
        entry->attach(m_rows, row);
        entry->setWaitingHeight(expectedHeight(entry->rendererUrl()));
        entry->setColumn(this);
        made.push_back(entry);
    }
    m_entries.insert(m_entries.begin() + first, made.cbegin(), made.cend());
    renumber(last + 1, count() - 1);
    m_entriesMade = true;
    relayout();
    Q_EMIT countChanged();
}

ResultEntry* ResultColumn::takeSpareEntry() {
    if (m_spareEntries.empty()) {
        // Without a parent: the column's list of children would be
        // searched for it each time it leaves. The column deletes it.
        auto* entry = new ResultEntry;
        // Handed to the list's script, which never owns it.
        QQmlEngine::setObjectOwnership(entry, QQmlEngine::CppOwnership);
        return entry;
    }
    ResultEntry* entry = m_spareEntries.back();
    m_spareEntries.pop_back();
    entry->setVisible(true);
    return entry;
}

void ResultColumn::keepSpareEntry(ResultEntry* entry) {
    // Out of the scene and of its row, as a new item is before the list
    // adds it, but hidden: nothing finds it drawn. A list cleared at once
    // took back neither bodies nor the rail.
    if (entry->rail())
        takeBackRail();
    entry->setParentItem(nullptr);
    entry->setVisible(false);
    entry->detach();
    m_spareEntries.push_back(entry);
}

void ResultColumn::dropSpareEntries() {
    qDeleteAll(m_spareEntries);
    m_spareEntries.clear();
}

void ResultColumn::entryRendererChanged(ResultEntry* entry) {
    entry->setWaitingHeight(expectedHeight(entry->rendererUrl()));
}

void ResultColumn::removeEntries(int first, int last) {
    if (first < 0 || last >= count() || last < first)
        return;
    const auto begin = m_entries.begin() + first;
    const auto end = m_entries.begin() + last + 1;
    for (auto it = begin; it != end; ++it) {
        // The list took back what it keeps of the row as the row was about
        // to go (its body, the rail): the rest goes, and the item waits for
        // a row to come.
        keepSpareEntry(*it);
    }
    m_entries.erase(begin, end);
    renumber(first, count() - 1);
    relayout();
    // Rows that waited further down may now be near the view.
    startRowsLeftAfterFrame();
    Q_EMIT countChanged();
}

void ResultColumn::moveEntries(int first, int last, int destination) {
    if (first < 0 || last >= count() || last < first || destination < 0 || destination > count() ||
        (destination >= first && destination <= last + 1))
        return;
    // `destination` is the place before the move, as the model tells it.
    std::vector<ResultEntry*> moved(m_entries.begin() + first, m_entries.begin() + last + 1);
    m_entries.erase(m_entries.begin() + first, m_entries.begin() + last + 1);
    const int to = destination > last ? destination - int(moved.size()) : destination;
    m_entries.insert(m_entries.begin() + to, moved.cbegin(), moved.cend());
    renumber(std::min(first, to), std::max(last, to + int(moved.size()) - 1));
    relayout();
    startRowsLeftAfterFrame();
}

void ResultColumn::renumber(int first, int last) {
    for (int index = std::max(first, 0); index <= last && index < count(); ++index)
        m_entries[size_t(index)]->setIndex(index);
}

void ResultColumn::holdRowsForLayout() {
    // A sort moves rows the model tells no one about but its persistent
    // indexes: one per entry, only until the sort is done.
    m_layoutRows.clear();
    if (!m_rows)
        return;
    m_layoutRows.reserve(m_entries.size());
    for (int index = 0; index < count(); ++index)
        m_layoutRows.emplace_back(m_rows->index(index));
}

void ResultColumn::followRows() {
    // Each entry follows its own row.
    if (m_layoutRows.size() == m_entries.size()) {
        for (size_t index = 0; index < m_entries.size(); ++index)
            m_entries[index]->setIndex(m_layoutRows[index].isValid() ? m_layoutRows[index].row()
                                                                     : -1);
    }
    m_layoutRows.clear();
    std::stable_sort(
        m_entries.begin(), m_entries.end(),
        [](const ResultEntry* a, const ResultEntry* b) { return a->index() < b->index(); });
    relayout();
    startRowsLeftAfterFrame();
}

void ResultColumn::clearEntries() {
    if (m_entries.empty())
        return;
    removeEntries(0, count() - 1);
}

void ResultColumn::remakeEntries() {
    clearEntries();
    if (m_rows && m_rows->rowCount() > 0)
        makeEntries(0, m_rows->rowCount() - 1);
}

qreal ResultColumn::expectedHeight(const QUrl& renderer) const {
    return m_rendererHeights.value(renderer, m_usualRowHeight);
}

void ResultColumn::forceLayout() {
    updatePolish();
}

void ResultColumn::relayout() {
    m_layoutDirty = true;
    polish();
}

qreal ResultColumn::entryWidth() const {
    return qMax(0.0, width() - 2 * m_sidePadding);
}

void ResultColumn::giveEntriesWidth() {
    const qreal entryWidth = this->entryWidth();
    for (ResultEntry* entry : m_entries)
        entry->setWidth(entryWidth);
}

void ResultColumn::updatePolish() {
    // Only what changed since: the list lays out at will, and a layout that
    // tells a new height while the list reads the old one would loop.
    if (!m_layoutDirty || !isComponentComplete())
        return;
    m_layoutDirty = false;
    qreal y = m_topPadding;
    bool first = true;
    for (ResultEntry* entry : m_entries) {
        // As in a Column: a row that draws nothing takes no room.
        if (entry->height() <= 0)
            continue;
        if (!first)
            y += m_spacing;
        first = false;
        entry->setPosition(QPointF(m_sidePadding, y));
        y += entry->height();
    }
    setImplicitHeight(y + m_bottomPadding);
}

void ResultColumn::componentComplete() {
    QQuickItem::componentComplete();
    // Laid out at once, as a Column is: the list places its first rows by
    // the column's height before any frame.
    m_layoutDirty = true;
    updatePolish();
    // The rows it was loaded with start once it knows what shows, which
    // it may have been told already.
    if (m_viewHeight >= 0)
        startRows();
}

void ResultColumn::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        giveEntriesWidth();
}

void ResultColumn::setLength(qreal& length, qreal to, void (ResultColumn::*changed)()) {
    if (assignIfChanged(this, length, to, changed))
        relayout();
}

void ResultColumn::setTopPadding(qreal padding) {
    setLength(m_topPadding, padding, &ResultColumn::paddingChanged);
}

void ResultColumn::setBottomPadding(qreal padding) {
    setLength(m_bottomPadding, padding, &ResultColumn::paddingChanged);
}

void ResultColumn::setHorizontalPadding(qreal padding) {
    setLength(m_sidePadding, padding, &ResultColumn::paddingChanged);
    giveEntriesWidth();
}

void ResultColumn::setSpacing(qreal spacing) {
    setLength(m_spacing, spacing, &ResultColumn::spacingChanged);
}

void ResultColumn::setUsualRowHeight(qreal height) {
    assignIfChanged(this, m_usualRowHeight, height, &ResultColumn::usualRowHeightChanged);
}

void ResultColumn::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        followWindow(value.window);
}

void ResultColumn::followWindow(QQuickWindow* window) {
    disconnect(m_frames);
    disconnect(m_hides);
    // On the next turn, not within the frame's signal: whoever waits for
    // that frame hears of it first (and a threaded render loop sends it
    // from its own thread).
    if (window) {
        m_frames = connect(
            window, &QQuickWindow::frameSwapped, this,
            [this] {
                if (m_rowsWaitForFrame)
                    startRowsLeft();
                makeAhead();
            },
            Qt::QueuedConnection);
        // Before the hidden window's engine collects its garbage.
        m_hides = connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible) {
                m_bodies.renewKept();
                dropSpareEntries();
            }
        });
    }
}

void ResultColumn::setBodyComponent(QQmlComponent* component) {
    if (component == m_bodies.component())
        return;
    m_bodies.setComponent(component);
    Q_EMIT bodyComponentChanged();
}

void ResultColumn::setRailComponent(QQmlComponent* component) {
    if (component == m_railComponent)
        return;
    m_railComponent = component;
    Q_EMIT railComponentChanged();
}

void ResultColumn::setViewTop(qreal top) {
    if (assignIfChanged(this, m_viewTop, top, &ResultColumn::viewChanged)) {
        finishRowsInView();
        // The rows the view now nears come after its frame.
        startRowsLeftAfterFrame();
    }
}

void ResultColumn::setViewHeight(qreal height) {
    // More room shows more rows; the first height told starts the rows the
    // list was loaded with.
    if (assignIfChanged(this, m_viewHeight, height, &ResultColumn::viewChanged)) {
        startRows();
        finishRowsInView();
        startRowsLeftAfterFrame();
    }
}

void ResultColumn::keepBodies(int first, int last) {
    for (int index = first; index <= last; ++index) {
        ResultEntry* entry = itemAt(index);
        if (!entry)
            continue;
        if (entry->rail())
            takeBackRail();
        if (entry->body() && m_bodies.keep(entry->body()))
            entry->setBody(nullptr);
    }
}

void ResultColumn::startEntry(ResultEntry* entry, bool deferred) {
    if (entry->isStarted())
        return;
    // A body passed on from a row far from the view draws at once, as a
    // kept one does, and stays drawn: no waiting room in between.
    QQuickItem* kept = takeFarBody(entry);
    if (!kept)
        kept = m_bodies.take(entry, entry->rendererUrl());
    QQuickItem* body =
        kept ? kept
             : m_bodies.make(entry, entry->result(), entry->isSelected(), entry->rendererUrl());
    if (!body)
        return;
    // The entry gives its body what it draws from here on.
    entry->setBody(body);
    if (kept)
        ResultBodyPool::rebound(body);
    else
        ResultBodyPool::start(body, deferred);
}

void ResultColumn::finishEntry(ResultEntry* entry) {
    if (!entry || !entry->isPending())
        return;
    if (!entry->isStarted())
        startEntry(entry, false);
    else
        ResultBodyPool::finish(entry->body());
}

void ResultColumn::startRows() {
    if (!m_entriesMade || !isComponentComplete() || m_viewHeight < 0)
        return;
    m_entriesMade = false;
    // Positions add up the rows' heights, as the layout will.
    const qreal top = m_viewTop;
    const qreal bottom = m_viewTop + m_viewHeight;
    qreal y = m_topPadding;
    // A copy: a body made may change the rows.
    const std::vector<ResultEntry*> entries = m_entries;
    for (ResultEntry* entry : entries) {
        if (!entry->isStarted()) {
            if (y > bottom || y + entry->rowHeight() < top)
                m_rowsWaitForFrame = true;
            else
                startEntry(entry, false);
        }
        showRail(entry);
        y += entry->rowHeight() + m_spacing;
    }
}

void ResultColumn::startRowsLeftAfterFrame() {
    m_rowsWaitForFrame = true;
    // A change that draws nothing new (rows taken away or moved below the
    // view, a scroll onto rows drawn alike) brings no frame by itself.
    if (QQuickWindow* shown = window())
        shown->update();
}

bool ResultColumn::isNearView(const ResultEntry* entry) const {
    return isWithinViews(entry->y(), entry->rowHeight(), 1);
}

bool ResultColumn::isWithinViews(qreal y, qreal height, qreal views) const {
    const qreal reach = views * std::max<qreal>(m_viewHeight, 0);
    return y + height >= m_viewTop - reach && y <= m_viewTop + m_viewHeight + reach;
}

QQuickItem* ResultColumn::takeFarBody(ResultEntry* owner) {
    const QUrl renderer = owner->rendererUrl();
    const qreal reach = bodyReleaseViews * std::max<qreal>(m_viewHeight, 0);
    ResultEntry* giver = nullptr;
    int bodies = m_bodies.keptCount();
    for (ResultEntry* entry : m_entries) {
        if (!entry->isStarted())
            continue;
        ++bodies;
        // Not the selected row, which holds the rail and which the list
        // may scroll to at once, nor one still making its renderer, nor
        // one near the row that asks (the rows above a row scrolled to are
        // made with it).
        if (giver || entry->rendererUrl() != renderer || entry->isSelected() || entry->rail() ||
            isWithinViews(entry->y(), entry->rowHeight(), bodyReleaseViews) ||
            std::abs(entry->y() - owner->y()) <= reach || entry->isPending() ||
            !entry->body()->property("reusable").toBool())
            continue;
        giver = entry;
    }
    // Up to a few pages of bodies are made as the rows need them.
    if (!giver || bodies < ResultBodyPool::keptLimit)
        return nullptr;
    QQuickItem* body = giver->body();
    // The row waits at the height it took, so that no row around it moves.
    giver->setWaitingHeight(giver->bodyHeight());
    giver->setBody(nullptr);
    body->setParent(owner);
    body->setParentItem(owner);
    return body;
}

void ResultColumn::startRowsLeft() {
    // A batch after each frame (a body made changes the scene, which
    // brings the next one); the renderers come in the engine's idle time.
    // Only the rows within a view's height of the view: a search may list
    // hundreds, and a body for each would be megabytes made and dropped at
    // every search, leaving the heap in holes. The others wait, each with
    // its renderer's height, until the view nears them.
    forceLayout();
    QElapsedTimer batch;
    batch.start();
    bool started = false;
    for (int index = 0; index < count(); ++index) {
        ResultEntry* entry = m_entries[size_t(index)];
        if (entry->isStarted() || !isNearView(entry))
            continue;
        if (started && batch.elapsed() >= rowsLeftBudgetMs)
            return;
        startEntry(entry, true);
        started = true;
    }
    m_rowsWaitForFrame = false;
}

void ResultColumn::finishRows(int last) {
    // The row and those within a view's height above it: the rows further
    // up keep their waiting heights, as they would out of view.
    forceLayout();
    const ResultEntry* target = itemAt(std::min(last, count() - 1));
    if (!target)
        return;
    const qreal top = target->y() - std::max<qreal>(m_viewHeight, 0);
    for (int index = 0; index <= last && index < count(); ++index) {
        ResultEntry* entry = m_entries[size_t(index)];
        if (entry->y() + entry->rowHeight() >= top)
            finishEntry(entry);
    }
}

void ResultColumn::finishRowsInView() {
    // A row made with another height than it waited with moves the rows
    // below it, so the column is laid out and looked at again until no row
    // in view is left to make. The rows above the view wait as the others
    // do: a row's waiting height is its renderer's last height, which
    // rows of one renderer share.
    if (m_finishingRowsInView || !isComponentComplete())
        return;
    m_finishingRowsInView = true;
    for (bool made = true; made;) {
        made = false;
        forceLayout();
        const qreal bottom = m_viewTop + m_viewHeight;
        for (int index = 0; index < count(); ++index) {
            ResultEntry* entry = m_entries[size_t(index)];
            if (entry->y() > bottom)
                break;
            if (entry->isPending() && entry->y() + entry->rowHeight() >= m_viewTop) {
                finishEntry(entry);
                made = made || !entry->isPending();
            }
        }
    }
    m_finishingRowsInView = false;
}

void ResultColumn::makeRail() {
    if (m_rail)
        return;
    m_rail = ResultBodyPool::create(m_railComponent, m_bodies.waitingRoom());
    if (m_rail)
        Q_EMIT railChanged();
}

void ResultColumn::showRail(ResultEntry* entry) {
    if (entry->showsRail() == (entry->rail() != nullptr))
        return;
    if (entry->rail()) {
        takeBackRail();
        return;
    }
    makeRail();
    if (!m_rail)
        return;
    if (auto* holder = qobject_cast<ResultEntry*>(m_rail->parentItem()))
        holder->setRail(nullptr);
    m_rail->setParent(entry);
    m_rail->setParentItem(entry);
    entry->setRail(m_rail);
}

void ResultColumn::takeBackRail() {
    if (!m_rail)
        return;
    auto* holder = qobject_cast<ResultEntry*>(m_rail->parentItem());
    if (!holder)
        return;
    holder->setRail(nullptr);
    // It waits with the kept bodies for the next row that shows it.
    m_rail->setY(0);
    m_rail->setParent(m_bodies.waitingRoom());
    m_rail->setParentItem(m_bodies.waitingRoom());
}

void ResultColumn::makeAhead() {
    if (m_madeAheadStarted)
        return;
    m_madeAheadStarted = true;
    makeRail();
    // The rail draws the chips the first selected rows are likely to show
    // while no row shows it, so that row finds them drawn.
    if (m_rail && m_rows)
        m_rail->setProperty("actionsAhead", m_rows->actionsAhead());
    // The default row's; the features' come with their first rows.
    m_bodies.makeAhead({QUrl()});
}

void ResultColumn::makeFeatureRowsAhead() {
    // Once, at the list's first rows: every feature answered the search
    // that brought them, so none of its rows is far off, while a launch
    // that is never used makes none of them.
    if (m_featureRowsAhead || !m_rows)
        return;
    m_featureRowsAhead = true;
    m_bodies.makeAhead(m_rows->renderersMadeAhead());
}

} // namespace Orv
