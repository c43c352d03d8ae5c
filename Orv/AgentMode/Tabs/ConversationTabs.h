// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Tabs/ConversationTab.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QUuid>

#include <memory>
#include <optional>

namespace Orv {

class AgentProvider;
class AgentRunnerHost;
class SearchModel;

/// The conversation tabs of the agent mode in use: the tabs left to right,
/// the active one, opening, switching and closing them, and whether the
/// panel shows them. Owned by `AgentProvider`, which forwards its signals:
/// the tabs are the provider's children, their new conversations come from
/// the provider's session index, and switching turns the provider's view to
/// the timeline and restarts the runner of `runnerHost` for the tab it
/// activates.
///
/// `activeTabID` notifies only a change; `tabs` notifies every write;
/// `showsConversationTabs` notifies a change. Each operation that ends with a
/// search schedules it on the provider's search model. Main thread only.
class ConversationTabs final : public QObject {
    Q_OBJECT

public:
    /// The tabs of `provider`, whose runner `runnerHost` (both outlive it)
    /// always serves the active tab.
    ConversationTabs(AgentProvider& provider, AgentRunnerHost& runnerHost);
    ~ConversationTabs() override;

    /// The tabs, left to right.
    const QList<ConversationTab*>& tabs() const { return m_tabs; }
    /// Replaces the tabs and notifies, even when equal. The provider takes
    /// over the new tabs; tabs no longer listed are deleted on a later turn,
    /// so whatever still holds one in this turn finishes first.
    void setTabs(QList<ConversationTab*> tabs);

    /// The id of the tab shown and talked to; none for none.
    const std::optional<QUuid>& activeTabID() const { return m_activeTabID; }
    /// See `activeTabID()`.
    void setActiveTabID(std::optional<QUuid> id);
    /// The tab of `activeTabID()`; null when it names none of `tabs()`.
    ConversationTab* activeTab() const;

    /// Whether the panel shows the conversation tab bar: the search model's
    /// mode is one agent's own mode (not the Agents list nor the History)
    /// and there are tabs.
    bool showsConversationTabs() const;
    /// Follows the mode of `model` (null: none) for `showsConversationTabs`;
    /// the provider calls it with each search model it is handed.
    void followModeOf(SearchModel* model);
    /// Notifies `showsConversationTabs` when it changed.
    void noteConversationTabsShown();

    /// Makes `tab` the one tab, active: the runner started for it and its
    /// draft restored. Starts no search.
    void openOnly(std::unique_ptr<ConversationTab> tab);
    /// No tabs and none active. The runner is the caller's to stop.
    void closeAll();
    /// Opens `tab` in place of a blank active tab, else at the end, and
    /// activates it.
    void openTab(std::unique_ptr<ConversationTab> tab);
    /// Keeps the search model's query and the prompt's caret (the
    /// provider's chrome) in `tab`; nothing for a null tab or without a
    /// search model.
    void saveDraft(ConversationTab* tab);
    /// Puts `tab`'s draft back into the search model and asks the prompt
    /// for its caret; nothing for a null tab or without a search model.
    void restoreDraft(ConversationTab* tab);
    /// Makes `tab` (one of `tabs()`) active: the outgoing draft saved, the
    /// timeline shown, the runner restarted for it, its draft restored, a
    /// search.
    void activateTab(ConversationTab* tab);
    /// A new conversation with the active (else the first) tab's agent, in a
    /// new tab at the end, activated. Nothing without tabs.
    void newSession();
    /// Activates the tab `step` (+1 or -1) away from the active one,
    /// wrapping; nothing with fewer than two tabs.
    void cycleTab(int step);
    /// Activates the tab `id`; nothing for the active or an unknown one.
    void selectTab(const QUuid& id);
    /// Closes the tab `id`. Closing the active tab activates its right
    /// neighbour (else the new last tab); closing the only one opens a new
    /// conversation of the same agent in its place.
    void closeTab(const QUuid& id);

Q_SIGNALS:
    /// `tabs` was written.
    void tabsChanged();
    /// `activeTabID` changed.
    void activeTabIDChanged();
    /// `showsConversationTabs` changed.
    void showsConversationTabsChanged();

private:
    /// The index of `id` in `tabs()`; -1 for none.
    qsizetype tabIndex(const QUuid& id) const;

    AgentProvider& m_provider;
    AgentRunnerHost& m_runnerHost;
    QList<ConversationTab*> m_tabs;
    std::optional<QUuid> m_activeTabID;
    // The `showsConversationTabs` last notified.
    bool m_conversationTabsShown = false;
    // The search model's `currentModeChanged`, followed.
    QMetaObject::Connection m_modeFollowed;
};

} // namespace Orv
