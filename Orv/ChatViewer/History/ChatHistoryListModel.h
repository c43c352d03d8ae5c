// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChatViewer/History/HistoryGrouping.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class ChatWorkspace;
class ChatWorkspaceService;

/// The history sidebar's rows: the workspace's history grouped by agent
/// (`groupHistory`), flattened into one list whose `section` names the group,
/// so a `ListView` shows one section per agent, also for two agents of the
/// same name. Rebuilt only when the history changes.
///
/// Roles: `sessionID` (text of the conversation's id), `firstPrompt` (the
/// first line of the first prompt, at most 500 characters; plain text),
/// `detail` ("N turns · 2 hr. ago", relative to the service's clock when the
/// list was built), `section` (the group's number, as text; `groupTitle`
/// gives its name). Main thread.
class ChatHistoryListModel : public QAbstractListModel {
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
    /// The row of the open conversation; -1 when it is not listed.
    Q_PROPERTY(int activeRow READ activeRow NOTIFY activeRowChanged)
    /// The number of rows.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        SessionIDRole = Qt::UserRole + 1,
        FirstPromptRole,
        DetailRole,
        SectionRole,
    };
    Q_ENUM(Role)

    explicit ChatHistoryListModel(QObject* parent = nullptr);

    ChatWorkspace* workspace() const { return m_workspace; }
    void setWorkspace(ChatWorkspace* workspace);
    ChatWorkspaceService* service() const { return m_service; }
    void setService(ChatWorkspaceService* service);

    int activeRow() const { return m_activeRow; }
    int count() const { return static_cast<int>(m_rows.size()); }

    /// The display name of group `group`; "" for another number.
    Q_INVOKABLE QString groupTitle(int group) const;
    /// Opens the conversation of `row` in a task of its own; nothing for the
    /// open conversation's row or another number.
    Q_INVOKABLE void activate(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void workspaceChanged();
    void serviceChanged();
    void activeRowChanged();
    void countChanged();

private:
    struct Row {
        ChatHistoryEntry entry;
        int group = 0;
        QString firstLine;
        QString detail;
    };

    void rebuild();
    void updateActiveRow();

    QPointer<ChatWorkspace> m_workspace;
    QPointer<ChatWorkspaceService> m_service;
    QList<AgentGroup> m_groups;
    QList<Row> m_rows;
    int m_activeRow = -1;
};

} // namespace Orv
