// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/ResultColumn.h"

#include "Core/Observable/AssignIfChanged.h"

#include <QQmlEngine>

#include <algorithm>

namespace Orv {

ResultColumn::ResultColumn(QQuickItem* parent)
    : QQuickItem(parent) {}

ResultColumn::~ResultColumn() {
    if (m_rows)
        disconnect(m_rows, nullptr, this, nullptr);
}

void ResultColumn::setRows(ResultListModel* rows) {
    if (rows == m_rows)
        return;
    if (m_rows)
        disconnect(m_rows, nullptr, this, nullptr);
    m_rows = rows;
    if (rows) {
        connect(rows, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { makeEntries(first, last); });
        connect(rows, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) { removeEntries(first, last); });
        connect(rows, &QAbstractItemModel::rowsMoved, this,
                [this](const QModelIndex&, int first, int last, const QModelIndex&,
                       int destination) { moveEntries(first, last, destination); });
        connect(rows, &QAbstractItemModel::modelReset, this, &ResultColumn::remakeEntries);
        connect(rows, &QAbstractItemModel::layoutChanged, this, &ResultColumn::followRows);
        connect(rows, &QObject::destroyed, this, &ResultColumn::clearEntries);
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
        auto* entry = new ResultEntry(this);
        // Handed to the list's script, which never owns it.
        QQmlEngine::setObjectOwnership(entry, QQmlEngine::CppOwnership);
        entry->setParentItem(this);
        entry->setWidth(entryWidth());
        entry->attach(m_rows, row);
        entry->setWaitingHeight(expectedHeight(entry->rendererUrl()));
        connect(entry, &ResultEntry::showsRailChanged, this,
                [this, entry] { Q_EMIT entryShowsRailChanged(entry); });
        connect(entry, &ResultEntry::rendererUrlChanged, this,
                [this, entry] { entry->setWaitingHeight(expectedHeight(entry->rendererUrl())); });
        connect(entry, &QQuickItem::heightChanged, this, &ResultColumn::relayout);
        made.push_back(entry);
    }
    m_entries.insert(m_entries.begin() + first, made.cbegin(), made.cend());
    m_entriesMade = true;
    relayout();
    Q_EMIT countChanged();
}

void ResultColumn::removeEntries(int first, int last) {
    if (first < 0 || last >= count() || last < first)
        return;
    const auto begin = m_entries.begin() + first;
    const auto end = m_entries.begin() + last + 1;
    for (auto it = begin; it != end; ++it) {
        // The list took back what it keeps of the row as the row was about
        // to go (its body, the rail): the rest goes with it.
        delete *it;
    }
    m_entries.erase(begin, end);
    relayout();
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
    relayout();
}

void ResultColumn::followRows() {
    // Each entry follows its own row.
    std::stable_sort(
        m_entries.begin(), m_entries.end(),
        [](const ResultEntry* a, const ResultEntry* b) { return a->index() < b->index(); });
    relayout();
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

bool ResultColumn::takeEntriesMade() {
    const bool made = m_entriesMade;
    m_entriesMade = false;
    return made;
}

qreal ResultColumn::expectedHeight(const QUrl& renderer) const {
    return m_rendererHeights.value(renderer, m_usualRowHeight);
}

void ResultColumn::noteHeight(const QUrl& renderer, qreal height) {
    m_rendererHeights.insert(renderer, height);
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

} // namespace Orv
