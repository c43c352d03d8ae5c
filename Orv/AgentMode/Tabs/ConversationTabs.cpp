// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Tabs/ConversationTabs.h"

#include "AgentMode/AgentProvider.h"
#include "AgentMode/Tabs/AgentRunnerHost.h"
#include "Core/Observable/AssignIfChanged.h"
#include "Core/Search/SearchModel.h"

#include <algorithm>
#include <utility>

namespace Orv {

// Keeps the list of tabs and the id of the active one, and moves a single runner and a single
// search field from tab to tab. Opening, adding and closing edit a copy of the list, hand it to
// setTabs(), which settles ownership and notifies, and then usually go through activateTab(). The
// search model's query holds the active tab's draft, so a switch has to save it before the id
// changes and restore the new tab's draft afterwards. The active tab is stored by id and looked up
// on demand, so an id whose tab has left the list simply finds nothing.
ConversationTabs::ConversationTabs(AgentProvider& provider, AgentRunnerHost& runnerHost)
    : m_provider(provider)
    , m_runnerHost(runnerHost) {
    // Connected before whoever forwards `tabsChanged`: the tab bar's state is
    // settled when they hear of the new tabs.
    connect(this, &ConversationTabs::tabsChanged, this,
            &ConversationTabs::noteConversationTabsShown);
}

ConversationTabs::~ConversationTabs() = default;

void ConversationTabs::setTabs(QList<ConversationTab*> tabs) {
    // The new list is in place before anything is notified, so listeners of tabsChanged read it. A
    // tab in both lists stays alive. The active id is left alone and may name a removed tab until
    // the caller activates another.
    const QList<ConversationTab*> previous = std::exchange(m_tabs, std::move(tabs));
    for (ConversationTab* tab : std::as_const(m_tabs))
        tab->setParent(&m_provider);
    for (ConversationTab* tab : previous) {
        if (!m_tabs.contains(tab))
            tab->deleteLater();
    }
    Q_EMIT tabsChanged();
}

void ConversationTabs::setActiveTabID(std::optional<QUuid> id) {
    assignIfChanged(this, m_activeTabID, std::move(id), &ConversationTabs::activeTabIDChanged);
}

ConversationTab* ConversationTabs::activeTab() const {
    if (!m_activeTabID)
        return nullptr;
    for (ConversationTab* tab : m_tabs) {
        if (tab->id() == *m_activeTabID)
            return tab;
    }
    return nullptr;
}

bool ConversationTabs::showsConversationTabs() const {
    const SearchModel* model = m_provider.searchModel();
    return model && model->currentMode() && m_provider.isAgentMode(model->currentMode()->id) &&
           !m_tabs.isEmpty();
}

void ConversationTabs::followModeOf(SearchModel* model) {
    // Cuts the link to the previous model first, so its mode changes no longer arrive here. On the
    // first call the connection is a default one, and disconnecting that does nothing.
    disconnect(m_modeFollowed);
    m_modeFollowed = model ? connect(model, &SearchModel::currentModeChanged, this,
                                     &ConversationTabs::noteConversationTabsShown)
                           : QMetaObject::Connection();
}

void ConversationTabs::noteConversationTabsShown() {
    const bool shown = showsConversationTabs();
    // The exchange stores the new state and returns the last one notified, so repeated calls with
    // the same answer stay silent.
    if (std::exchange(m_conversationTabsShown, shown) != shown)
        Q_EMIT showsConversationTabsChanged();
}

void ConversationTabs::openOnly(std::unique_ptr<ConversationTab> tab) {
    ConversationTab* opened = tab.release();
    // The list is set before the id, so activeTab() can resolve the id as soon as its change is
    // notified. No draft is saved here, unlike in activateTab(): the current query is overwritten
    // by the restored draft.
    setTabs({opened});
    setActiveTabID(opened->id());
    m_runnerHost.start(*opened);
    restoreDraft(opened);
}

void ConversationTabs::closeAll() {
    setTabs({});
    setActiveTabID(std::nullopt);
}

void ConversationTabs::openTab(std::unique_ptr<ConversationTab> tab) {
    ConversationTab* opened = tab.release();
    QList<ConversationTab*> tabs = m_tabs;
    ConversationTab* active = activeTab();
    // The blank tab's stored draft decides, not the text in the field.
    if (const qsizetype index = active ? tabs.indexOf(active) : -1;
        index >= 0 && active->isBlank()) {
        // The blank tab drops out of the list, so setTabs() schedules its deletion. Its id then
        // matches no tab, and activateTab() finds no outgoing draft to save.
        tabs[index] = opened;
    } else {
        tabs.append(opened);
    }
    setTabs(std::move(tabs));
    activateTab(opened);
}

void ConversationTabs::saveDraft(ConversationTab* tab) {
    SearchModel* model = m_provider.searchModel();
    if (!tab || !model)
        return;
    tab->setInputDraft(model->query());
    tab->setCaretLocation(m_provider.chrome().caretLocation());
}

void ConversationTabs::restoreDraft(ConversationTab* tab) {
    SearchModel* model = m_provider.searchModel();
    if (!tab || !model)
        return;
    model->setQuery(tab->inputDraft());
    m_provider.chrome().requestCaretRestore(tab->caretLocation());
}

void ConversationTabs::activateTab(ConversationTab* tab) {
    // Must come before the id changes: activeTab() still names the outgoing tab here, and the
    // query is still its draft. After the next line the text would be stored in the tab being
    // opened.
    saveDraft(activeTab());
    setActiveTabID(tab->id());
    m_provider.setViewState(AgentProvider::ViewState::Timeline);
    m_runnerHost.start(*tab);
    restoreDraft(tab);
    m_provider.scheduleSearch();
}

void ConversationTabs::newSession() {
    ConversationTab* current = activeTab();
    if (!current && !m_tabs.isEmpty())
        current = m_tabs.first();
    if (!current)
        return;
    // The tab has no parent yet; setTabs() below gives it to the provider.
    auto* tab = new ConversationTab(m_provider.makeNewSession(current->session()->agent()));
    QList<ConversationTab*> tabs = m_tabs;
    tabs.append(tab);
    setTabs(std::move(tabs));
    activateTab(tab);
}

void ConversationTabs::cycleTab(int step) {
    const qsizetype count = m_tabs.size();
    if (count < 2 || !m_activeTabID)
        return;
    const qsizetype index = tabIndex(*m_activeTabID);
    if (index < 0)
        return;
    // The remainder of a negative number is negative in C++, hence the added count. With 3 tabs,
    // index 0 and step -1 give -1, then 2, the last tab; index 2 and step +1 give 0, then 3, then
    // 0, the first.
    activateTab(m_tabs.at(((index + step) % count + count) % count));
}

void ConversationTabs::selectTab(const QUuid& id) {
    const qsizetype index = tabIndex(id);
    if (index < 0 || m_activeTabID == id)
        return;
    activateTab(m_tabs.at(index));
}

void ConversationTabs::closeTab(const QUuid& id) {
    const qsizetype index = tabIndex(id);
    if (index < 0)
        return;
    const bool wasActive = m_activeTabID == id;
    const Agent agent = m_tabs.at(index)->session()->agent();
    QList<ConversationTab*> tabs = m_tabs;
    tabs.removeAt(index);
    // When the closed tab was the active one, its id now matches nothing, so the activation below
    // saves no draft for it.
    setTabs(tabs);

    if (m_tabs.isEmpty()) {
        // The list was empty for a moment, so tabsChanged goes out twice on this path.
        auto* tab = new ConversationTab(m_provider.makeNewSession(agent));
        setTabs({tab});
        activateTab(tab);
    } else if (wasActive) {
        // After the removal the same index holds the right neighbour. Closing index 1 of 3 gives
        // min(1, 1), the former third tab; closing index 2 gives min(2, 1), the new last one.
        activateTab(m_tabs.at(std::min(index, m_tabs.size() - 1)));
    } else {
        // A background tab was closed: the active tab, its runner and its draft stay as they are.
        m_provider.scheduleSearch();
    }
}

qsizetype ConversationTabs::tabIndex(const QUuid& id) const {
    for (qsizetype index = 0; index < m_tabs.size(); ++index) {
        if (m_tabs.at(index)->id() == id)
            return index;
    }
    return -1;
}

} // namespace Orv
