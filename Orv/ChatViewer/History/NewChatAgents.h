// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Agent.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class ChatWorkspace;
class ChatWorkspaceService;

/// The agents a "New chat" menu offers: those of the workspace's history
/// (`historyAgents`), and a new chat with one of them. Main thread.
class NewChatAgents : public QObject {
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
    /// The agents' display names, in menu order.
    Q_PROPERTY(QStringList names READ names NOTIFY agentsChanged)
    /// The agents' ids, in menu order (the items' identities).
    Q_PROPERTY(QStringList ids READ ids NOTIFY agentsChanged)

public:
    explicit NewChatAgents(QObject* parent = nullptr);

    ChatWorkspace* workspace() const { return m_workspace; }
    void setWorkspace(ChatWorkspace* workspace);
    ChatWorkspaceService* service() const { return m_service; }
    void setService(ChatWorkspaceService* service);

    /// The agents, in menu order.
    const QList<Agent>& agents() const { return m_agents; }
    QStringList names() const;
    QStringList ids() const;

    /// Starts a new chat with the agent at `index`; nothing for another index.
    Q_INVOKABLE void newChat(int index);

Q_SIGNALS:
    void workspaceChanged();
    void serviceChanged();
    void agentsChanged();

private:
    void update();

    QPointer<ChatWorkspace> m_workspace;
    QPointer<ChatWorkspaceService> m_service;
    QList<Agent> m_agents;
};

} // namespace Orv
