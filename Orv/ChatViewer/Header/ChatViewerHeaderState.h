// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Orv {

class AgentSession;
class ChatWorkspace;
class ChatWorkspaceService;

/// What the chat viewer's header shows and does: the open conversation's
/// title, which follows its first non-blank user message as it is sent, and
/// Ctrl+N. Main thread.
class ChatViewerHeaderState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("ChatViewer/Workspace/ChatWorkspace.h")
    Q_MOC_INCLUDE("ChatViewer/Workspace/ChatWorkspaceService.h")
    /// The window's workspace; set once.
    Q_PROPERTY(Orv::ChatWorkspace* workspace READ workspace WRITE setWorkspace NOTIFY
                   workspaceChanged REQUIRED)
    /// The window's service; set once.
    Q_PROPERTY(Orv::ChatWorkspaceService* service READ service WRITE setService NOTIFY
                   serviceChanged REQUIRED)
    /// The title (`chatTitle`).
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    /// The open conversation's agent's name; "" with none open.
    Q_PROPERTY(QString conversationAgentName READ conversationAgentName NOTIFY conversationChanged)
    /// Whether a conversation is open.
    Q_PROPERTY(bool hasConversation READ hasConversation NOTIFY conversationChanged)

public:
    explicit ChatViewerHeaderState(QObject* parent = nullptr);
    ~ChatViewerHeaderState() override;

    ChatWorkspace* workspace() const { return m_workspace; }
    void setWorkspace(ChatWorkspace* workspace);
    ChatWorkspaceService* service() const { return m_service; }
    void setService(ChatWorkspaceService* service);

    const QString& title() const { return m_title; }
    QString conversationAgentName() const;
    bool hasConversation() const;

    /// Ctrl+N and the header's button: a new chat with the open
    /// conversation's agent; with none open, with the agent "orv-claude",
    /// else the first agent of the history; else nothing.
    Q_INVOKABLE void startNewChat();

Q_SIGNALS:
    void workspaceChanged();
    void serviceChanged();
    void titleChanged();
    void conversationChanged();

private:
    void watchSession();
    void updateTitle();

    QPointer<ChatWorkspace> m_workspace;
    QPointer<ChatWorkspaceService> m_service;
    QString m_title;
    /// Holds the connections to the open session and its runs.
    std::unique_ptr<QObject> m_sessionWatch;
};

} // namespace Orv
