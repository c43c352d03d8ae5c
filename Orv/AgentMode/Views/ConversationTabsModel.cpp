// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Views/ConversationTabsModel.h"

#include "AgentMode/AgentProvider.h"
#include "AgentMode/Tabs/ConversationTab.h"

#include <algorithm>
#include <utility>

namespace Orv {

// Mirrors the provider's tab list as model rows and passes the view's operations back to the
// provider. The provider's tabsChanged runs syncTabs, which edits rows one at a time and ends in
// noteActiveTab, while activeTabIDChanged runs noteActiveTab alone. Either signal may come first:
// m_activeChangePending holds the announcement back until the active tab has a row. Operations
// such as close touch no rows themselves; rows change only in syncTabs.
ConversationTabsModel::ConversationTabsModel(QObject* parent)
    : QAbstractListModel(parent) {}

ConversationTabsModel::~ConversationTabsModel() = default;

QObject* ConversationTabsModel::provider() const {
    return m_provider;
}

void ConversationTabsModel::setProvider(QObject* provider) {
    // An object that is not an AgentProvider casts to null and counts as no provider.
    auto* agents = qobject_cast<AgentProvider*>(provider);
    if (agents == m_provider)
        return;
    // Cuts every connection from the old provider, so its later signals cannot sync rows for a
    // provider no longer shown.
    if (m_provider)
        disconnect(m_provider, nullptr, this, nullptr);
    m_provider = agents;
    if (agents) {
        connect(agents, &AgentProvider::tabsChanged, this, &ConversationTabsModel::syncTabs);
        connect(agents, &AgentProvider::activeTabIDChanged, this,
                &ConversationTabsModel::noteActiveTab);
        connect(agents, &AgentProvider::viewStateChanged, this,
                &ConversationTabsModel::historyShownChanged);
    }
    // The active tab of a provider just set is no change to bring into
    // sight.
    m_activeID = agents && agents->activeTabID() ? *agents->activeTabID() : QUuid();
    // Settled before syncTabs: with m_activeID already equal to the provider's id, noteActiveTab
    // sees no change and leaves activeTabChanged unsent.
    m_activeChangePending = false;
    syncTabs();
    Q_EMIT providerChanged();
    Q_EMIT historyShownChanged();
}

int ConversationTabsModel::activeIndex() const {
    return rowOf(m_activeID);
}

bool ConversationTabsModel::historyShown() const {
    return m_provider && m_provider->viewState() == AgentProvider::ViewState::History;
}

int ConversationTabsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant ConversationTabsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case TabIDRole:
        return row.id.toString(QUuid::WithoutBraces);
    case TitleRole:
        // The row does not keep its tab alive; a tab destroyed before the next sync reads as an
        // empty title.
        return row.tab ? row.tab->title() : QString();
    case ActiveRole:
        return !m_activeID.isNull() && row.id == m_activeID;
    default:
        return {};
    }
}

QHash<int, QByteArray> ConversationTabsModel::roleNames() const {
    return {{TabIDRole, "tabID"}, {TitleRole, "title"}, {ActiveRole, "active"}};
}

void ConversationTabsModel::select(int row) {
    if (m_provider && row >= 0 && row < count())
        m_provider->selectTab(idAt(row));
}

void ConversationTabsModel::close(int row) {
    if (m_provider && row >= 0 && row < count())
        m_provider->closeTab(idAt(row));
}

void ConversationTabsModel::newTab() {
    if (m_provider)
        m_provider->newSession();
}

void ConversationTabsModel::toggleHistory() {
    if (m_provider)
        m_provider->toggleHistory();
}

void ConversationTabsModel::syncTabs() {
    const QList<ConversationTab*> tabs =
        m_provider ? m_provider->tabs() : QList<ConversationTab*>();
    // Compared at the end, so a sync that only moves rows sends no countChanged.
    const int before = count();
    // The rows whose tab is gone, from the last up.
    for (int row = count() - 1; row >= 0; --row) {
        const QUuid id = m_rows.at(row).id;
        const bool kept =
            std::any_of(tabs.cbegin(), tabs.cend(),
                        [&id](const ConversationTab* tab) { return tab->id() == id; });
        if (kept)
            continue;
        if (m_rows.at(row).tab)
            disconnect(m_rows.at(row).tab, nullptr, this, nullptr);
        // A removal shifts only rows the loop has already visited, so the row numbers still to
        // come stay valid.
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }
    // Then, place by place, the row that belongs there: moved up from below
    // when it is there, else a new one.
    for (int place = 0; place < tabs.size(); ++place) {
        ConversationTab* tab = tabs.at(place);
        if (place < count() && m_rows.at(place).id == tab->id())
            continue;
        // With rows A B C and tabs C A D, B is already gone. At place 0, C is found at 1 and moved
        // up; place 1 then matches A; at place 2, D has no row and is inserted.
        const int found = rowOf(tab->id());
        if (found > place) {
            beginMoveRows({}, found, found, {}, place);
            m_rows.move(found, place);
            endMoveRows();
            continue;
        }
        beginInsertRows({}, place, place);
        m_rows.insert(place, Row{tab->id(), tab});
        endInsertRows();
        const QUuid id = tab->id();
        // Captures the id rather than the row, because rows shift as tabs come and go; noteTitle
        // looks up the current one.
        connect(tab, &ConversationTab::titleChanged, this, [this, id] { noteTitle(id); });
    }
    if (count() != before)
        Q_EMIT countChanged();
    noteActiveTab();
}

void ConversationTabsModel::noteActiveTab() {
    const QUuid active =
        m_provider && m_provider->activeTabID() ? *m_provider->activeTabID() : QUuid();
    if (active != m_activeID) {
        // Looked up before m_activeID changes, because both the old and the new row need their
        // active role refreshed. Either may be -1.
        const int oldRow = rowOf(m_activeID);
        m_activeID = active;
        m_activeChangePending = !active.isNull();
        for (const int row : {oldRow, rowOf(active)}) {
            if (row >= 0)
                Q_EMIT dataChanged(index(row), index(row), {ActiveRole});
        }
    }
    // The index can change while the active tab stays the same: when a tab before it closes, row 2
    // becomes row 1.
    if (std::exchange(m_shownActiveIndex, activeIndex()) != activeIndex())
        Q_EMIT activeIndexChanged();
    if (m_activeChangePending && activeIndex() >= 0) {
        // Cleared before the signal, so a slot that leads back here does not announce the same tab
        // twice.
        m_activeChangePending = false;
        Q_EMIT activeTabChanged();
    }
}

void ConversationTabsModel::noteTitle(const QUuid& id) {
    const int row = rowOf(id);
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row), {TitleRole});
}

int ConversationTabsModel::rowOf(const QUuid& id) const {
    // A null id stands for no active tab, which never has a row.
    if (id.isNull())
        return -1;
    for (int row = 0; row < count(); ++row) {
        if (m_rows.at(row).id == id)
            return row;
    }
    return -1;
}

QUuid ConversationTabsModel::idAt(int row) const {
    return m_rows.at(row).id;
}

} // namespace Orv
