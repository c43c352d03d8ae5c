// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Conversation/Transcript/ChatTranscriptRow.h"
#include "Conversation/Transcript/TranscriptToolCalls.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Orv {

class AgentRun;
class AgentSession;

/// The rows of one session's events for a list view, kept by the session's
/// signals: the chat transcript (`ChatTranscriptModel`) and the agent
/// timeline (`AgentTimelineModel`) differ only in which events have a row
/// (`rowOf`), the order (oldest or newest first) and the row after the
/// events (`tailRowOf`).
///
/// Only what changed changes: an appended event inserts its row (or folds a
/// tool result into the rows of its tool use with `dataChanged`, or removes
/// the rows of results that came before their tool use), streamed text
/// changes the tail row in place, and a run's events written as a whole are
/// compared with what is shown and become removals, insertions and
/// `dataChanged`. It never resets, so a view keeps its delegates (and their
/// state: an opened tool row stays open) and its position. It reads the
/// session and changes nothing in it.
///
/// Roles, by the names QML reads:
/// - "eventID": the row's event id without braces (the fixed ids for the
///   tail row);
/// - "kind": the event's kind name (`agentEventKindName`);
/// - "event": the event as `agentEventMap` gives it;
/// - "matchingToolResult": for a tool use, the answering result (the first
///   in time order) as `agentEventMap` gives it; undefined while there is
///   none and for every other row;
/// - "isStreaming": the tail row's text is still arriving;
/// - "agentName": the session agent's display name.
///
/// Main thread only.
class SessionRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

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

    /// The order of the rows.
    enum class Order { OldestFirst, NewestFirst };

    ~SessionRowsModel() override;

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
    /// Every row shown, in the model's order.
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

protected:
    SessionRowsModel(Order order, QObject* parent);

    /// The row of `event` among events whose tool calls are `calls`; none
    /// when the event has no row. A tool use must get a row carrying its
    /// first result, and a result that a tool use claims none.
    virtual std::optional<ChatTranscriptRow> rowOf(const AgentEvent& event,
                                                   const TranscriptToolCalls& calls) const = 0;
    /// The row after the events, if any.
    virtual std::optional<ChatTranscriptRow> tailRowOf(const AgentSession& session) const = 0;

    /// Called after the session's rows or state changed; for the
    /// subclasses' own properties.
    virtual void sessionStateChanged() {}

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
    /// Compares the rows with those computed from scratch and applies the
    /// difference.
    void resynchronize();
    void updateTail();
    QList<ChatTranscriptRow> rowsFromScratch() const;

    /// The position in time order (tail last) of the model's `row`, and back.
    qsizetype timeIndex(int row) const;
    int modelRow(qsizetype timeIndex, qsizetype count) const;
    void beginInsertTimeRange(qsizetype first, qsizetype last, qsizetype countAfter);
    void beginRemoveTimeRange(qsizetype first, qsizetype last);
    void emitChanged(qsizetype timeIndex, const QList<int>& roles = {});

    const Order m_order;
    QPointer<AgentSession> m_session;
    /// The rows of the events, in time order.
    QList<ChatTranscriptRow> m_rows;
    std::optional<ChatTranscriptRow> m_tail;
    /// The tool calls of the events shown.
    TranscriptToolCalls m_toolCalls;
};

} // namespace Orv
