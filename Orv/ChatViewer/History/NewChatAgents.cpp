// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChatViewer/History/NewChatAgents.h"

#include "ChatViewer/ChatViewerBinding.h"
#include "ChatViewer/History/HistoryGrouping.h"
#include "ChatViewer/Workspace/ChatWorkspace.h"
#include "ChatViewer/Workspace/ChatWorkspaceService.h"
#include "Core/Observable/AssignIfChanged.h"

namespace Orv {

// Derives a list of agents from the workspace's history and starts chats with them by position.
// Setting the workspace fills the list, and each historyChanged fills it again. names, ids and
// newChat all read that one list, so an index taken from the names fits newChat until
// agentsChanged.
NewChatAgents::NewChatAgents(QObject* parent)
    : QObject(parent) {}

void NewChatAgents::setWorkspace(ChatWorkspace* workspace) {
    if (!rebindTarget(this, m_workspace, workspace, &NewChatAgents::workspaceChanged))
        return;
    if (m_workspace)
        connect(m_workspace, &ChatWorkspace::historyChanged, this, &NewChatAgents::update);
    // The signal only tells of later changes, so the history already there is read here; without a
    // workspace this empties the list.
    update();
}

void NewChatAgents::setService(ChatWorkspaceService* service) {
    rebindTarget(this, m_service, service, &NewChatAgents::serviceChanged);
}

QStringList NewChatAgents::names() const {
    QStringList list;
    for (const Agent& agent : m_agents)
        list << agent.displayName;
    return list;
}

QStringList NewChatAgents::ids() const {
    QStringList list;
    for (const Agent& agent : m_agents)
        list << agent.id;
    return list;
}

void NewChatAgents::newChat(int index) {
    // Tests the service first, as the QPointer turns null when the service is destroyed.
    if (m_service && index >= 0 && index < m_agents.size())
        m_service->newChat(m_agents.at(index));
}

void NewChatAgents::update() {
    assignIfChanged(this, m_agents,
                    m_workspace ? historyAgents(m_workspace->history()) : QList<Agent>(),
                    &NewChatAgents::agentsChanged);
}

} // namespace Orv
