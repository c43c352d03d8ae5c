// SPDX-License-Identifier: GPL-3.0-or-later
// The tab and session operations of `AgentProvider`.
#include "AgentMode/AgentProvider.h"
#include "AgentMode/History/SessionSummaryCache.h"
#include "Agents/Sessions/JSONLSessionReader.h"
#include "Agents/Sessions/SessionIndex.h"
#include "Agents/WorkspaceCWD.h"
#include "Core/Async/Clock.h"
#include "Core/Process/ProcessReaper.h"

#include <utility>

namespace Orv {

using namespace Qt::StringLiterals;

// Keeps the open conversation tabs in step with the launcher's mode, the session index, the runner
// and the prompt field. Entering an agent's mode fills the list with one tab: the pending session
// if it belongs to that agent, else the latest stored one, else a new one. Creating, selecting and
// cycling tabs all end in activateTab, which moves the draft, the active id, the view and the
// runner over together. Leaving the mode stops the runner and empties the list.
QCoro::Task<> AgentProvider::didEnterMode(LauncherMode mode) {
    enterAgentMode(mode);
    co_return;
}

QCoro::Task<> AgentProvider::didExitMode(LauncherMode mode) {
    leaveAgentMode(mode);
    co_return;
}

void AgentProvider::enterAgentMode(const LauncherMode& mode) {
    const Agent* found = agentForMode(mode.id);
    if (!found)
        return;
    const Agent agent = *found;
    setViewState(ViewState::Timeline);
    // Stopped while the old tabs are still in place, because stopping may append a closing event
    // to the session the tool was serving.
    stopRunner();

    std::unique_ptr<ConversationTab> tab;
    if (m_pendingOpenSessionUUID) {
        tab = loadSessionTab(*m_pendingOpenSessionUUID);
        // A pending session of another agent is dropped here, and the choice falls through to this
        // agent's latest one.
        if (tab && tab->session()->agent().id != agent.id)
            tab.reset();
    }
    // Cleared whether or not it loaded, so a later entry into a mode does not open it again.
    setPendingOpenSessionUUID(std::nullopt);
    if (!tab) {
        if (const std::optional<QUuid> latest = latestSessionUUID(agent))
            tab = loadSessionTab(*latest);
    }
    if (!tab)
        tab = std::make_unique<ConversationTab>(makeNewSession(agent));

    ConversationTab* entered = tab.release();
    // The list comes before the active id, so the id names a tab that is already in it.
    setTabs({entered});
    setActiveTabID(entered->id());
    startRunner(entered);
    restoreDraft(entered);
}

void AgentProvider::leaveAgentMode(const LauncherMode& mode) {
    if (!agentForMode(mode.id))
        return;
    // Comes before the tabs are dropped, for the same reason as on entering.
    stopRunner();
    setTabs({});
    setActiveTabID(std::nullopt);
    setViewState(ViewState::Timeline);
}

// Gives null when the index has no entry for the id or the entry's agent is not known. A session
// with no readable events, or no working directory, still gives a tab, but one without turns.
std::unique_ptr<ConversationTab> AgentProvider::loadSessionTab(const QUuid& uuid) const {
    const SessionIndex::Entries& entries = m_sessionIndex.entries();
    const auto entry = entries.constFind(SessionIndex::sessionKey(uuid));
    if (entry == entries.cend())
        return nullptr;
    const std::optional<Agent> owner = agent(entry->claudeAgentName);
    if (!owner)
        return nullptr;
    auto session = std::make_unique<AgentSession>(*owner, uuid, entry->startedAt, m_clock);
    const std::optional<WorkspaceCWD> cwd = WorkspaceCWD::launcherDefault();
    QList<AgentEvent> events =
        cwd ? JSONLSessionReader::loadSessionEvents(uuid, *cwd, m_clock.now())
            : QList<AgentEvent>();
    // Noted before the events are moved into the run, since the mark on the tab below depends on
    // it too.
    const bool stored = !events.isEmpty();
    if (stored) {
        // The whole stored conversation becomes one completed turn.
        auto run = std::make_unique<AgentRun>(firstUserMessageText(events), entry->startedAt);
        run->setEvents(std::move(events));
        run->setStatus(AgentRunStatus::completed());
        session->appendRun(std::move(run));
    }
    auto tab = std::make_unique<ConversationTab>(std::move(session));
    // The `claude` runner's setup is given this mark at launch, so it must be set before the tab's
    // runner starts.
    if (stored)
        tab->markToolHoldsConversation();
    return tab;
}

std::optional<QUuid> AgentProvider::latestSessionUUID(const Agent& agent) const {
    const std::optional<WorkspaceCWD> cwd = WorkspaceCWD::launcherDefault();
    if (!cwd)
        return std::nullopt;
    QList<QUuid> ids;
    for (const SessionIndex::Session& session : m_sessionIndex.sessions(agent.id))
        ids.append(session.id);
    if (ids.isEmpty())
        return std::nullopt;
    // Read here, on the hot key's path, through the cache the history lists
    // fill: its answers equal fresh reads, and a known file costs one stat.
    const QList<JSONLSessionReader::SessionSummary> summaries =
        m_summaryCache->summaries(ids, *cwd);
    const JSONLSessionReader::SessionSummary* latest = nullptr;
    for (const JSONLSessionReader::SessionSummary& summary : summaries) {
        // The strict comparison keeps the earlier summary in the list when two have the same last
        // event time.
        if (!latest || summary.lastEventAt > latest->lastEventAt)
            latest = &summary;
    }
    return latest ? std::optional(latest->id) : std::nullopt;
}

std::unique_ptr<AgentSession> AgentProvider::makeNewSession(const Agent& agent) {
    auto session = std::make_unique<AgentSession>(agent, m_clock);
    // Only `claude` conversations can be found again: the other tools keep
    // no transcript Orv reads.
    if (agent.runtime == Agent::Runtime::Claude) {
        m_sessionIndex.setEntry(
            SessionIndex::sessionKey(session->claudeSessionUUID()),
            SessionIndexEntry{agent.id, agent.claudeAgentName, agent.displayName, m_clock.now()});
        // Saved at once, so the index on disk knows the conversation before its first prompt.
        m_sessionIndex.save();
    }
    return session;
}

void AgentProvider::saveDraft(ConversationTab* tab) {
    if (!tab || !m_searchModel)
        return;
    tab->setInputDraft(m_searchModel->query());
    tab->setCaretLocation(m_searchModel->agentCaretLocation());
}

void AgentProvider::restoreDraft(ConversationTab* tab) {
    if (!tab || !m_searchModel)
        return;
    // The text goes in before the caret, so that the caret's location refers to this draft and not
    // to the previous tab's text.
    m_searchModel->setQuery(tab->inputDraft());
    m_searchModel->requestAgentCaretRestore(tab->caretLocation());
}

void AgentProvider::activateTab(ConversationTab* tab) {
    // Must run before the active id changes: the field still holds the old tab's text, and
    // afterwards it would be stored with the wrong tab.
    saveDraft(activeTab());
    setActiveTabID(tab->id());
    setViewState(ViewState::Timeline);
    // Stops the previous tab's runner first, as one runner serves the active tab.
    startRunner(tab);
    restoreDraft(tab);
    scheduleSearch();
}

void AgentProvider::newSession() {
    ConversationTab* current = activeTab();
    // Without an active tab the first one supplies the agent; with no tabs at all there is no
    // agent to start a session for.
    if (!current && !m_tabs.isEmpty())
        current = m_tabs.first();
    if (!current)
        return;
    auto* tab = new ConversationTab(makeNewSession(current->session()->agent()));
    QList<ConversationTab*> tabs = m_tabs;
    tabs.append(tab);
    setTabs(std::move(tabs));
    activateTab(tab);
}

void AgentProvider::cycleTab(int step) {
    const qsizetype count = m_tabs.size();
    if (count < 2 || !m_activeTabID)
        return;
    const qsizetype index = tabIndex(*m_activeTabID);
    if (index < 0)
        return;
    // The remainder of a negative number is negative in C++, hence the added count. With 3 tabs,
    // index 0 and step -1: -1 % 3 is -1, plus 3 is 2, so the last tab is next.
    activateTab(m_tabs.at(((index + step) % count + count) % count));
}

void AgentProvider::selectTab(const QUuid& id) {
    const qsizetype index = tabIndex(id);
    if (index < 0 || m_activeTabID == id)
        return;
    activateTab(m_tabs.at(index));
}

void AgentProvider::closeTab(const QUuid& id) {
    const qsizetype index = tabIndex(id);
    if (index < 0)
        return;
    const bool wasActive = m_activeTabID == id;
    // Copied while the tab is still in the list, since closing the last tab starts a new session
    // with the same agent.
    const Agent agent = m_tabs.at(index)->session()->agent();
    QList<ConversationTab*> tabs = m_tabs;
    tabs.removeAt(index);
    setTabs(tabs);

    if (m_tabs.isEmpty()) {
        auto* tab = new ConversationTab(makeNewSession(agent));
        setTabs({tab});
        activateTab(tab);
    } else if (wasActive) {
        // The tab that moved into the gap becomes active, or the new last one. Closing index 2 of
        // 3 leaves 2 tabs, so min(2, 1) picks index 1.
        activateTab(m_tabs.at(std::min(index, m_tabs.size() - 1)));
    } else {
        scheduleSearch();
    }
}

void AgentProvider::openSession(const QUuid& uuid) {
    const SessionIndex::Entries& entries = m_sessionIndex.entries();
    const auto entry = entries.constFind(SessionIndex::sessionKey(uuid));
    if (entry == entries.cend())
        return;
    const std::optional<Agent> owner = agent(entry->claudeAgentName);
    if (!owner)
        return;
    const LauncherMode* found = modeForAgent(owner->id);
    if (!found)
        return;
    const LauncherMode mode = *found;
    if (m_searchModel && m_searchModel->currentMode() &&
        m_searchModel->currentMode()->id == mode.id) {
        openSessionInTab(uuid);
        return;
    }
    // Set before the mode is entered, because enterAgentMode takes the pending id from here.
    setPendingOpenSessionUUID(uuid);
    if (m_searchModel)
        m_searchModel->enterMode(mode);
}

void AgentProvider::openSessionInTab(const QUuid& uuid) {
    std::unique_ptr<ConversationTab> loaded = loadSessionTab(uuid);
    if (!loaded) {
        setViewState(ViewState::Timeline);
        scheduleSearch();
        return;
    }
    ConversationTab* tab = loaded.release();
    QList<ConversationTab*> tabs = m_tabs;
    ConversationTab* active = activeTab();
    // The blank tab's stored draft decides, not the text in the field.
    if (const qsizetype index = active ? tabs.indexOf(active) : -1;
        index >= 0 && active->isBlank()) {
        // The loaded conversation takes the blank tab's place in the order. Without an active tab
        // the index is -1 and the conversation goes to the end.
        tabs[index] = tab;
    } else {
        tabs.append(tab);
    }
    setTabs(std::move(tabs));
    activateTab(tab);
}

QString AgentProvider::deleteRefusedText() {
    return u"This conversation is open in the Chat Viewer: close it there to delete it."_s;
}

std::optional<QString> AgentProvider::deleteSession(const QUuid& uuid) {
    const QString key = SessionIndex::sessionKey(uuid);
    // Its tool here goes first; one another window still works with would
    // write the transcript again after it was deleted.
    if (m_runnerSession && m_runnerSession->claudeSessionUUID() == uuid)
        stopRunner();
    if (m_reaper.isHeld(key))
        return deleteRefusedText();
    // Noted now because closeTab may activate another tab, which switches the view to the
    // timeline; the history is put back below.
    const bool showedHistory = m_viewState == ViewState::History;
    for (ConversationTab* tab : std::as_const(m_tabs)) {
        if (tab->session()->claudeSessionUUID() == uuid) {
            closeTab(tab->id());
            // Needed as well as quick: closeTab replaces m_tabs, so the loop must not go on over
            // it.
            break;
        }
    }
    deleteTranscriptOnceToolEnded(uuid);
    m_sessionIndex.removeEntry(key);
    m_sessionIndex.save();
    if (showedHistory)
        setViewState(ViewState::History);
    scheduleSearch();
    return std::nullopt;
}

void AgentProvider::deleteTranscriptOnceToolEnded(const QUuid& uuid) {
    const std::optional<WorkspaceCWD> cwd = WorkspaceCWD::launcherDefault();
    if (!cwd)
        return;
    const QString key = SessionIndex::sessionKey(uuid);
    if (!m_reaper.isAlive(key)) {
        JSONLSessionReader::deleteSessionFile(uuid, *cwd);
        return;
    }
    // The tool stopped here finishes its last writes first.
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = connect(&m_reaper, &ProcessReaper::ended, this,
                       [this, uuid, key, cwd = *cwd, waiting](const QString& ended) {
                           // Other tools' endings are ignored, and so is this key's while a
                           // process for it is still alive; the wait then goes on to the next
                           // signal.
                           if (ended != key || m_reaper.isAlive(key))
                               return;
                           // The connection is shared with the lambda so that it can end itself,
                           // which makes the deletion happen once.
                           disconnect(*waiting);
                           JSONLSessionReader::deleteSessionFile(uuid, cwd);
                       });
}

void AgentProvider::toggleHistory() {
    const bool showsHistory = m_viewState == ViewState::Timeline;
    setViewState(showsHistory ? ViewState::History : ViewState::Timeline);
    // Opening the history starts again at one page with no needle; closing it leaves both as they
    // are.
    if (showsHistory) {
        setHistoryVisibleCount(historyPageSize);
        setHistoryNeedle(std::nullopt);
    }
    scheduleSearch();
}

qsizetype AgentProvider::tabIndex(const QUuid& id) const {
    for (qsizetype index = 0; index < m_tabs.size(); ++index) {
        if (m_tabs.at(index)->id() == id)
            return index;
    }
    // Callers test for a negative index to ignore ids that are not open.
    return -1;
}

QString AgentProvider::firstUserMessageText(const QList<AgentEvent>& events) {
    for (const AgentEvent& event : events) {
        if (const auto* message = event.as<AgentEvent::UserMessage>())
            return message->text;
    }
    // A stored conversation without a user message gives an empty text, which then stands as its
    // turn's prompt.
    return {};
}

} // namespace Orv
