// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChatViewer/Header/ChatViewerHeaderState.h"

#include "Agents/Sessions/AgentSession.h"
#include "ChatViewer/ChatViewerBinding.h"
#include "ChatViewer/Header/ChatTitle.h"
#include "ChatViewer/History/HistoryGrouping.h"
#include "ChatViewer/Workspace/ChatWorkspace.h"
#include "ChatViewer/Workspace/ChatWorkspaceService.h"
#include "Core/Observable/AssignIfChanged.h"

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// Feeds the chat header from the workspace's active session. A new workspace or a change of its
// active session runs `watchSession`, which renews the connections to the session and its runs,
// updates the title and announces the conversation; later run and event signals only update the
// title. The service serves only to start new chats.
AgentSession* activeSessionOf(const ChatWorkspace* workspace) {
    return workspace ? workspace->activeSession() : nullptr;
}

} // namespace

ChatViewerHeaderState::ChatViewerHeaderState(QObject* parent)
    : QObject(parent)
    , m_title(chatTitle(nullptr)) {}

ChatViewerHeaderState::~ChatViewerHeaderState() = default;

void ChatViewerHeaderState::setWorkspace(ChatWorkspace* workspace) {
    // `workspaceChanged` is emitted inside this call, so its handlers still see the previous
    // title.
    if (!rebindTarget(this, m_workspace, workspace, &ChatViewerHeaderState::workspaceChanged))
        return;
    if (m_workspace)
        connect(m_workspace, &ChatWorkspace::activeSessionChanged, this,
                &ChatViewerHeaderState::watchSession);
    // Needed for a null workspace too: it drops the old session's connections and brings the title
    // back to "New Chat".
    watchSession();
}

void ChatViewerHeaderState::setService(ChatWorkspaceService* service) {
    // The result can be ignored: nothing the header shows depends on the service.
    rebindTarget(this, m_service, service, &ChatViewerHeaderState::serviceChanged);
}

QString ChatViewerHeaderState::conversationAgentName() const {
    const AgentSession* session = activeSessionOf(m_workspace);
    return session ? session->agent().displayName : QString();
}

bool ChatViewerHeaderState::hasConversation() const {
    return activeSessionOf(m_workspace) != nullptr;
}

void ChatViewerHeaderState::startNewChat() {
    if (!m_service || !m_workspace)
        return;
    if (const AgentSession* session = m_workspace->activeSession()) {
        m_service->newChat(session->agent());
        return;
    }
    if (const std::optional<Agent> claude = m_service->agentNamed(u"orv-claude"_s)) {
        m_service->newChat(*claude);
        return;
    }
    // Last resort, when no agent has that name; with an empty history no chat is started.
    const QList<Agent> agents = historyAgents(m_workspace->history());
    if (!agents.isEmpty())
        m_service->newChat(agents.first());
}

void ChatViewerHeaderState::watchSession() {
    // The title follows every run and event of the open session; a new
    // session drops the old connections with their holder.
    m_sessionWatch = std::make_unique<QObject>();
    if (AgentSession* session = activeSessionOf(m_workspace)) {
        // As the context object of every connection below, it takes them all along when it is
        // replaced. With `this` as the context, connections to earlier sessions would pile up.
        QObject* watch = m_sessionWatch.get();
        const auto watchRun = [this, watch](AgentRun* run) {
            connect(run, &AgentRun::eventAppended, watch, [this] { updateTitle(); });
            connect(run, &AgentRun::eventsChanged, watch, [this] { updateTitle(); });
        };
        for (AgentRun* run : session->runs())
            watchRun(run);
        // `watchRun` is captured by copy because this connection outlives the local variable. The
        // title is updated at once, since the new run may already hold events.
        connect(session, &AgentSession::runAppended, watch, [this, watchRun](AgentRun* run) {
            watchRun(run);
            updateTitle();
        });
    }
    updateTitle();
    // Sent even when there was no session before and there is none now.
    Q_EMIT conversationChanged();
}

void ChatViewerHeaderState::updateTitle() {
    assignIfChanged(this, m_title, chatTitle(activeSessionOf(m_workspace)),
                    &ChatViewerHeaderState::titleChanged);
}

} // namespace Orv
