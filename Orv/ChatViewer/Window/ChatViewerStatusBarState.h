// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class ChatWorkspace;

/// What the chat viewer's status bar shows: the working folder as people
/// read it ("~", "~/src/orv", "/tmp/build") and the open conversation's
/// agent. Follows the workspace's folder and open conversation at once. Main
/// thread.
class ChatViewerStatusBarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("ChatViewer/Workspace/ChatWorkspace.h")
    /// The window's workspace.
    Q_PROPERTY(Orv::ChatWorkspace* workspace READ workspace WRITE setWorkspace NOTIFY
                   workspaceChanged REQUIRED)
    /// The working folder, abbreviated below the home folder.
    Q_PROPERTY(QString folderText READ folderText NOTIFY folderChanged)
    /// The open conversation's agent; "" with none open.
    Q_PROPERTY(QString agentName READ agentName NOTIFY conversationChanged)

public:
    explicit ChatViewerStatusBarState(QObject* parent = nullptr);
    ~ChatViewerStatusBarState() override;

    ChatWorkspace* workspace() const { return m_workspace; }
    void setWorkspace(ChatWorkspace* workspace);

    QString folderText() const;
    QString agentName() const;

Q_SIGNALS:
    void workspaceChanged();
    void folderChanged();
    void conversationChanged();

private:
    QPointer<ChatWorkspace> m_workspace;
};

} // namespace Orv
