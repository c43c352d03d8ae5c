// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChatViewer/Window/ChatViewerStatusBarState.h"

#include "Agents/Sessions/AgentSession.h"
#include "ChatViewer/ChatViewerBinding.h"
#include "ChatViewer/Workspace/ChatWorkspace.h"
#include "Core/Formatting/HomeRelativePath.h"

#include <QDir>

namespace Orv {

// Derives the status bar's two texts from the bound workspace on each read, storing no copy. The
// workspace's own signals are passed on as this object's change signals, which make bindings read
// the texts again.
ChatViewerStatusBarState::ChatViewerStatusBarState(QObject* parent)
    : QObject(parent) {}

ChatViewerStatusBarState::~ChatViewerStatusBarState() = default;

void ChatViewerStatusBarState::setWorkspace(ChatWorkspace* workspace) {
    if (!rebindTarget(this, m_workspace, workspace, &ChatViewerStatusBarState::workspaceChanged))
        return;
    if (m_workspace) {
        connect(m_workspace, &ChatWorkspace::cwdChanged, this,
                &ChatViewerStatusBarState::folderChanged);
        connect(m_workspace, &ChatWorkspace::activeSessionChanged, this,
                &ChatViewerStatusBarState::conversationChanged);
    }
    // A newly bound workspace has no reason to signal, so both texts are announced here, also
    // after unbinding, when they become empty.
    Q_EMIT folderChanged();
    Q_EMIT conversationChanged();
}

QString ChatViewerStatusBarState::folderText() const {
    return m_workspace ? homeRelativePath(m_workspace->cwd().url.toLocalFile(), QDir::homePath())
                       : QString();
}

QString ChatViewerStatusBarState::agentName() const {
    // Null in two cases, no workspace or no open conversation; both give an empty name.
    const AgentSession* session = m_workspace ? m_workspace->activeSession() : nullptr;
    return session ? session->agent().displayName : QString();
}

} // namespace Orv
