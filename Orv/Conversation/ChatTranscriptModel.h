// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Conversation/ChatTranscriptRow.h"
#include "Conversation/TranscriptToolCalls.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Orv {

class AgentRun;
class AgentSession;

/// The rows of one session's transcript for a list view: the rows of
/// `rowEvents`, then the tail row of `transcriptTailRow`.
///
/// The model follows the session's signals and changes only what changed: an
/// appended event inserts its row (or folds a tool result into the rows of
/// its tool use with `dataChanged`, or removes the rows of results that came
/// before their tool use), streamed text changes the tail row in place, and a
/// run's events written as a whole are compared with what is shown and
/// become removals, insertions and `dataChanged`. It never resets, so a view
/// keeps its delegates and its position while the user reads. It reads the
/// session and changes nothing in it.
///
/// Roles, by the names QML reads:
/// - "eventID": the row's event id without braces (the fixed ids for the
///   tail row);
/// - "kind": the event's kind name (`agentEventKindName`);
/// - "event": the event as `agentEventMap` gives it;
/// - "matchingToolResult": for a tool use, the answering result as
///   `agentEventMap` gives it; undefined while there is none and for every
///   other row;
/// - "isStreaming": the tail row's text is still arriving;
/// - "agentName": the session agent's display name, the label of assistant
///   text.
///
/// Main thread only.
class ChatTranscriptModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

    /// The `AgentSession` shown; null for none. It may be destroyed while
    /// shown: the rows then go.
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY sessionChanged)
    /// The session agent's display name; empty without a session.
    Q_PROPERTY(QString agentName READ agentName NOTIFY sessionChanged)
    /// How many rows there are, the tail row included.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    /// The roles; see the class comment.
    enum Role {
        EventIDRole = Qt::UserRole + 1,
        KindRole,
        EventRole,
        MatchingToolResultRole,
        IsStreamingRole,
        AgentNameRole,
    };
    Q_ENUM(Role)

    /// An empty model without a session.
    explicit ChatTranscriptModel(QObject* parent = nullptr);
    ~ChatTranscriptModel() override;

    /// The session shown; null for none.
    AgentSession* session() const;
    /// Shows `session`: the rows shown so far are removed and the session's
    /// rows inserted.
    void setSession(AgentSession* session);
    /// See the property.
    QObject* sessionObject() const;
    /// See the property; anything but an `AgentSession` counts as none.
    void setSessionObject(QObject* session);

    /// See the property.
    QString agentName() const;
    /// See the property.
    int count() const { return rowCount(); }

    /// Every row shown, the tail row last.
    QList<ChatTranscriptRow> rows() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    /// The session shown changed.
    void sessionChanged();
    /// The number of rows changed.
    void countChanged();
    /// The session's `lastEventAt` took a new value: a prompt, an event or a
    /// streamed fragment arrived. Emitted after the rows show it.
    void sessionUpdated();

private:
    void attach(AgentSession* session);
    void detach();
    void watchRun(AgentRun* run);
    void runAppended(AgentRun* run);
    void eventAppended(AgentRun* run, qsizetype index);
    /// Adds the row of `event`, which comes after every event shown.
    void appendEventRow(const AgentEvent& event);
    void insertRow(ChatTranscriptRow row);
    void removeResultRowsOf(const QString& toolUseID);
    /// Compares the rows with `rowEvents` from scratch and applies the
    /// difference.
    void resynchronize();
    void updateTail();

    QPointer<AgentSession> m_session;
    QList<ChatTranscriptRow> m_rows;
    std::optional<ChatTranscriptRow> m_tail;
    /// The tool calls of the events shown.
    TranscriptToolCalls m_toolCalls;
};

} // namespace Orv
