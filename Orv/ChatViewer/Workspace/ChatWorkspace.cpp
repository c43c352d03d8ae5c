// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChatViewer/Workspace/ChatWorkspace.h"

#include "Core/Observable/AssignIfChanged.h"

namespace Orv {

// Holds the chat viewer's state behind setters that notify on change, while the active session is
// owned and notifies on every write.
ChatWorkspace::ChatWorkspace(WorkspaceCWD cwd, QObject* parent)
    : QObject(parent)
    , m_id(QUuid::createUuid())
    , m_cwd(std::move(cwd)) {}

ChatWorkspace::~ChatWorkspace() {
    // Views go with the workspace; a later turn may never come.
    delete m_activeSession.release();
}

void ChatWorkspace::DeleteLater::operator()(AgentSession* session) const {
    session->deleteLater();
}

void ChatWorkspace::setCwd(WorkspaceCWD cwd) {
    assignIfChanged(this, m_cwd, std::move(cwd), &ChatWorkspace::cwdChanged);
}

void ChatWorkspace::setActiveSession(std::unique_ptr<AgentSession> session) {
    // The two unique_ptr types have different deleters, so ownership passes through the raw
    // pointer. The old session goes to DeleteLater and still exists while the signal below lets
    // directly connected listeners switch to the new one.
    m_activeSession.reset(session.release());
    Q_EMIT activeSessionChanged();
}

void ChatWorkspace::setHistory(QList<ChatHistoryEntry> history) {
    assignIfChanged(this, m_history, std::move(history), &ChatWorkspace::historyChanged);
}

void ChatWorkspace::setIsLoadingHistory(bool loading) {
    assignIfChanged(this, m_isLoadingHistory, loading, &ChatWorkspace::isLoadingHistoryChanged);
}

} // namespace Orv
