// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Sessions/AgentSession.h"
#include "Agents/Sessions/ChatHistoryEntry.h"
#include "Agents/WorkspaceCWD.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Orv {

/// What the chat viewer window shows: a working folder, the stored
/// conversations of that folder and the conversation open in it. Only the
/// `ChatWorkspaceService` changes it (and the window, which drops the open
/// conversation when it closes); views read it.
///
/// `cwd`, `history` and `isLoadingHistory` store an equal value silently;
/// `activeSession` notifies every write, also of none over none. The
/// workspace owns its active session: a replaced one is deleted on a later
/// turn, so a view still bound to it lets go first. Main thread only.
class ChatWorkspace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chat viewer's owner")
    /// The workspace's identity; fixed.
    Q_PROPERTY(QUuid id READ id CONSTANT)
    /// The working folder's file URL.
    Q_PROPERTY(QUrl cwd READ cwdURL NOTIFY cwdChanged)
    /// The open conversation; null when none is open.
    Q_PROPERTY(Orv::AgentSession* activeSession READ activeSession NOTIFY activeSessionChanged)
    /// True while the history is being read again.
    Q_PROPERTY(bool isLoadingHistory READ isLoadingHistory NOTIFY isLoadingHistoryChanged)

public:
    /// A workspace in `cwd`, with no conversation open and no history.
    explicit ChatWorkspace(WorkspaceCWD cwd, QObject* parent = nullptr);
    ~ChatWorkspace() override;

    /// The workspace's identity; fixed.
    QUuid id() const { return m_id; }

    /// The folder whose stored conversations the history lists, and in which
    /// runners start.
    const WorkspaceCWD& cwd() const { return m_cwd; }
    /// `cwd`'s file URL.
    QUrl cwdURL() const { return m_cwd.url; }
    /// Notifies only a change of URL.
    void setCwd(WorkspaceCWD cwd);

    /// The open conversation; null when none is open.
    AgentSession* activeSession() const { return m_activeSession.get(); }
    /// Opens `session` (none: closes the open one) and takes it over; always
    /// notifies. The session it replaces is deleted on a later turn.
    void setActiveSession(std::unique_ptr<AgentSession> session);

    /// The stored conversations of `cwd`, in the repository's order.
    const QList<ChatHistoryEntry>& history() const { return m_history; }
    /// Notifies only when the list differs (an entry whose turns or last
    /// event changed makes it differ).
    void setHistory(QList<ChatHistoryEntry> history);

    /// True while the history is being read again.
    bool isLoadingHistory() const { return m_isLoadingHistory; }
    /// Notifies only a change.
    void setIsLoadingHistory(bool loading);

Q_SIGNALS:
    void cwdChanged();
    void activeSessionChanged();
    void historyChanged();
    void isLoadingHistoryChanged();

private:
    /// Deletes a session on a later turn.
    struct DeleteLater {
        void operator()(AgentSession* session) const;
    };

    const QUuid m_id;
    WorkspaceCWD m_cwd;
    std::unique_ptr<AgentSession, DeleteLater> m_activeSession;
    QList<ChatHistoryEntry> m_history;
    bool m_isLoadingHistory = false;
};

} // namespace Orv
