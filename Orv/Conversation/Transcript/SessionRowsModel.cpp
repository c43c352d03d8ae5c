// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Transcript/SessionRowsModel.h"

#include "Agents/Sessions/AgentRun.h"
#include "Agents/Sessions/AgentSession.h"
#include "Conversation/Transcript/AgentEventMap.h"
#include "Conversation/Transcript/ChatTranscriptRows.h"

#include <algorithm>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// Keeps a list model in step with one agent session without resetting it. Attaching builds the
// rows from the session's runs and connects to their signals; after that a new last event takes
// the short path through appendEventRow, while other changes to a run's events go through
// resynchronize, which diffs by event id. Event rows are held oldest first, with an optional tail
// row after them, and positions are turned into model rows just before a signal or a lookup. The
// recorded tool calls must be current before rows are computed, because they decide whether a
// result is folded into its tool use.
bool sameEvent(const AgentEvent& a, const AgentEvent& b) {
    return a.eventID == b.eventID && a.kind == b.kind;
}

// A tool use keeps its event id when its answer arrives, so the folded result is compared as well
// as the event itself.
bool sameContent(const ChatTranscriptRow& a, const ChatTranscriptRow& b) {
    if (!sameEvent(a.event, b.event) || a.isStreaming != b.isStreaming)
        return false;
    if (a.matchingToolResult.has_value() != b.matchingToolResult.has_value())
        return false;
    // Past the check above, both rows hold a result or neither does, so testing one side is enough
    // before both are dereferenced.
    return !a.matchingToolResult || sameEvent(*a.matchingToolResult, *b.matchingToolResult);
}

} // namespace

SessionRowsModel::SessionRowsModel(Order order, QObject* parent)
    : QAbstractListModel(parent)
    , m_order(order) {
    // Rows are added and removed only through begin/end pairs, never by a reset, so these two
    // signals cover each change of the count. Both arrive after the lists are updated, so a
    // handler reads the new number.
    connect(this, &QAbstractItemModel::rowsInserted, this, &SessionRowsModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &SessionRowsModel::countChanged);
}

SessionRowsModel::~SessionRowsModel() = default;

void SessionRowsModel::setSession(AgentSession* session) {
    if (m_session == session)
        return;
    detach();
    attach(session);
    // Emitted once the new rows are in place, so a handler sees the session and its rows together.
    Q_EMIT sessionChanged();
    // With a null session attach returns before updateTail, so this call is what tells subclasses
    // that the session is gone.
    sessionStateChanged();
}

AgentSession* SessionRowsModel::session() const {
    return m_session;
}

QObject* SessionRowsModel::sessionObject() const {
    return m_session;
}

void SessionRowsModel::setSessionObject(QObject* session) {
    setSession(qobject_cast<AgentSession*>(session));
}

QString SessionRowsModel::agentName() const {
    return m_session ? m_session->agent().displayName : QString();
}

QList<ChatTranscriptRow> SessionRowsModel::rows() const {
    QList<ChatTranscriptRow> all = m_rows;
    if (m_tail)
        all.append(*m_tail);
    // Only the copy is reversed; the stored rows stay in time order, which the index arithmetic
    // relies on.
    if (m_order == Order::NewestFirst)
        std::reverse(all.begin(), all.end());
    return all;
}

// With newest first and 5 rows, model row 0 is time index 4 and row 4 is time index 0. The mapping
// is its own inverse for a fixed count.
qsizetype SessionRowsModel::timeIndex(int row) const {
    return m_order == Order::NewestFirst ? rowCount() - 1 - row : row;
}

// The count is passed in because newest-first positions depend on it, and an insertion must be
// numbered with the count it leads to, not the present one.
int SessionRowsModel::modelRow(qsizetype timeIndex, qsizetype count) const {
    return int(m_order == Order::NewestFirst ? count - 1 - timeIndex : timeIndex);
}

// Example, newest first: three event rows and a tail, one event appended at time index 3. The
// count afterwards is 5, so the new row is model row 5 - 1 - 3 = 1, just below the tail at row 0.
// Newest first also swaps the ends of a longer range, hence the min and max.
void SessionRowsModel::beginInsertTimeRange(qsizetype first, qsizetype last, qsizetype countAfter) {
    const int a = modelRow(first, countAfter);
    const int b = modelRow(last, countAfter);
    beginInsertRows({}, std::min(a, b), std::max(a, b));
}

// Must run while the rows are still stored, since it numbers them by the current count.
void SessionRowsModel::beginRemoveTimeRange(qsizetype first, qsizetype last) {
    const int a = modelRow(first, rowCount());
    const int b = modelRow(last, rowCount());
    beginRemoveRows({}, std::min(a, b), std::max(a, b));
}

// An empty role list tells views that all roles may have changed.
void SessionRowsModel::emitChanged(qsizetype timeIndex, const QList<int>& roles) {
    const QModelIndex changed = index(modelRow(timeIndex, rowCount()));
    Q_EMIT dataChanged(changed, changed, roles);
}

// Needs a session, and m_toolCalls already rebuilt from it: rowOf consults the calls to fold
// results into tool uses.
QList<ChatTranscriptRow> SessionRowsModel::rowsFromScratch() const {
    QList<ChatTranscriptRow> rows;
    for (const AgentRun* run : m_session->runs()) {
        for (const AgentEvent& event : run->events()) {
            if (std::optional<ChatTranscriptRow> row = rowOf(event, m_toolCalls))
                rows.append(std::move(*row));
        }
    }
    return rows;
}

int SessionRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size()) + (m_tail ? 1 : 0);
}

QVariant SessionRowsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const qsizetype at = timeIndex(index.row());
    // The index was checked against rowCount, so a position past the event rows can only be the
    // tail, and the tail then exists.
    const ChatTranscriptRow& row = at < m_rows.size() ? m_rows.at(at) : *m_tail;
    switch (role) {
    case EventIDRole:
        return row.event.eventID.toString(QUuid::WithoutBraces);
    case KindRole:
        return agentEventKindName(row.event);
    case EventRole:
        return agentEventMap(row.event);
    case MatchingToolResultRole:
        return row.matchingToolResult ? QVariant(agentEventMap(*row.matchingToolResult))
                                      : QVariant();
    case IsStreamingRole:
        return row.isStreaming;
    case AgentNameRole:
        return agentName();
    default:
        return {};
    }
}

QHash<int, QByteArray> SessionRowsModel::roleNames() const {
    return {
        {EventIDRole, "eventID"},
        {KindRole, "kind"},
        {EventRole, "event"},
        {MatchingToolResultRole, "matchingToolResult"},
        {IsStreamingRole, "isStreaming"},
        {AgentNameRole, "agentName"},
    };
}

void SessionRowsModel::attach(AgentSession* session) {
    m_session = session;
    if (!session)
        return;
    connect(session, &AgentSession::runAppended, this, &SessionRowsModel::runAppended);
    connect(session, &AgentSession::isThinkingChanged, this, &SessionRowsModel::updateTail);
    connect(session, &AgentSession::lastEventAtChanged, this, &SessionRowsModel::sessionUpdated);
    // QPointer is already null when destroyed is emitted, so detach skips the disconnecting and
    // only drops the rows and tool calls.
    connect(session, &QObject::destroyed, this, [this] {
        detach();
        Q_EMIT sessionChanged();
        sessionStateChanged();
    });
    for (AgentRun* run : session->runs())
        watchRun(run);
    // Comes before rowsFromScratch, so that a tool use early in the session can already carry a
    // result that arrives later.
    m_toolCalls = transcriptToolCalls(*session);
    const QList<ChatTranscriptRow> rows = rowsFromScratch();
    if (!rows.isEmpty()) {
        // The model is empty here, so the range is 0 to size - 1 in either order.
        beginInsertRows({}, 0, int(rows.size()) - 1);
        m_rows = rows;
        endInsertRows();
    }
    updateTail();
}

void SessionRowsModel::detach() {
    // Done while the session is still known, as its runs are reached through it; a run left
    // connected would go on changing rows that belong to another session.
    if (m_session) {
        m_session->disconnect(this);
        for (AgentRun* run : m_session->runs())
            run->disconnect(this);
    }
    m_session = nullptr;
    if (rowCount() > 0) {
        // Event rows and tail go in one removal, so views never see the tail standing alone.
        beginRemoveRows({}, 0, rowCount() - 1);
        m_rows.clear();
        m_tail.reset();
        endRemoveRows();
    }
    m_toolCalls = {};
}

void SessionRowsModel::watchRun(AgentRun* run) {
    // The signal carries only an index, so the run is captured to tell eventAppended which run it
    // refers to.
    connect(run, &AgentRun::eventAppended, this,
            [this, run](qsizetype index) { eventAppended(run, index); });
    connect(run, &AgentRun::eventsChanged, this, [this] {
        resynchronize();
        updateTail();
    });
    connect(run, &AgentRun::pendingPartialTextChanged, this, &SessionRowsModel::updateTail);
}

void SessionRowsModel::runAppended(AgentRun* run) {
    watchRun(run);
    // An assembled run arrives with its events; they come after every event shown.
    for (const AgentEvent& event : run->events())
        appendEventRow(event);
    updateTail();
}

void SessionRowsModel::eventAppended(AgentRun* run, qsizetype index) {
    const QList<AgentRun*>& runs = m_session->runs();
    // The short path holds only for the newest event of all: the last one of the last run.
    // Otherwise adding at the end could break the time order.
    if (runs.last() == run && index == run->events().size() - 1)
        appendEventRow(run->events().at(index));
    else
        // Appended to an earlier run: its rows fall between rows already shown.
        resynchronize();
    updateTail();
}

void SessionRowsModel::appendEventRow(const AgentEvent& event) {
    const auto* use = event.as<AgentEvent::ToolUse>();
    const auto* result = event.as<AgentEvent::ToolResult>();
    // A result that came before its tool use has a row of its own; the use about to be added will
    // carry it, so that row goes first.
    if (use && !m_toolCalls.hasToolUse(use->toolUseID))
        removeResultRowsOf(use->toolUseID);
    // Asked before note takes in the event, so that the answer concerns earlier events only.
    const bool firstResult = result && !m_toolCalls.firstResult(result->toolUseID);
    m_toolCalls.note(event);
    if (std::optional<ChatTranscriptRow> row = rowOf(event, m_toolCalls)) {
        insertRow(std::move(*row));
    } else if (firstResult) {
        // The tool uses it answers show it from now on.
        for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
            const auto* answered = m_rows.at(i).event.as<AgentEvent::ToolUse>();
            if (answered && answered->toolUseID == result->toolUseID) {
                m_rows[i].matchingToolResult = event;
                emitChanged(i, {MatchingToolResultRole});
            }
        }
    }
}

void SessionRowsModel::insertRow(ChatTranscriptRow row) {
    const qsizetype at = m_rows.size();
    // The position after the last event row is also the tail's, so the tail moves one further
    // along in time.
    beginInsertTimeRange(at, at, rowCount() + 1);
    m_rows.append(std::move(row));
    endInsertRows();
}

void SessionRowsModel::removeResultRowsOf(const QString& toolUseID) {
    // Walks backwards so that a removal does not shift the rows still to be visited.
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        const auto* result = m_rows.at(i).event.as<AgentEvent::ToolResult>();
        if (result && result->toolUseID == toolUseID) {
            beginRemoveTimeRange(i, i);
            m_rows.removeAt(i);
            endRemoveRows();
        }
    }
}

// Example: shown A B C D, target A X D. The common prefix is 1 and the common suffix 1, so time
// indexes 1 to 2 (B, C) are removed and index 1 (X) is inserted; A and D keep their delegates.
void SessionRowsModel::resynchronize() {
    m_toolCalls = transcriptToolCalls(*m_session);
    const QList<ChatTranscriptRow> target = rowsFromScratch();
    const qsizetype shown = m_rows.size();
    qsizetype prefix = 0;
    while (prefix < shown && prefix < target.size() &&
           m_rows.at(prefix).event.eventID == target.at(prefix).event.eventID)
        ++prefix;
    qsizetype suffix = 0;
    // Bounded by what the prefix left over, so that no row is counted at both ends, even when ids
    // repeat.
    while (suffix < shown - prefix && suffix < target.size() - prefix &&
           m_rows.at(shown - 1 - suffix).event.eventID ==
               target.at(target.size() - 1 - suffix).event.eventID)
        ++suffix;

    if (shown - suffix > prefix) {
        beginRemoveTimeRange(prefix, shown - suffix - 1);
        m_rows.remove(prefix, shown - suffix - prefix);
        endRemoveRows();
    }
    if (target.size() - suffix > prefix) {
        beginInsertTimeRange(prefix, target.size() - suffix - 1,
                             rowCount() + (target.size() - suffix - prefix));
        for (qsizetype i = prefix; i < target.size() - suffix; ++i)
            m_rows.insert(i, target.at(i));
        endInsertRows();
    }
    // Both lists now have the same length and ids; what remains are rows whose kind, streaming
    // flag or folded result differs.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (!sameContent(m_rows.at(i), target.at(i))) {
            m_rows[i] = target.at(i);
            emitChanged(i);
        }
    }
}

void SessionRowsModel::updateTail() {
    std::optional<ChatTranscriptRow> next = m_session ? tailRowOf(*m_session) : std::nullopt;
    // The tail has no slot in m_rows; its time index is the number of event rows.
    const qsizetype at = m_rows.size();
    if (m_tail && next && m_tail->event.eventID == next->event.eventID) {
        // The same row growing in place; a new time alone changes nothing drawn.
        const auto* shownText = m_tail->event.as<AgentEvent::AssistantText>();
        const auto* nextText = next->event.as<AgentEvent::AssistantText>();
        if (shownText->text != nextText->text) {
            m_tail = std::move(next);
            emitChanged(at, {EventRole});
        }
        sessionStateChanged();
        return;
    }
    // A different id means a different row, so it is removed and inserted rather than changed in
    // place. The removal is numbered with the tail still counted, the insertion below without it.
    if (m_tail) {
        beginRemoveTimeRange(at, at);
        m_tail.reset();
        endRemoveRows();
    }
    if (next) {
        beginInsertTimeRange(at, at, rowCount() + 1);
        m_tail = std::move(next);
        endInsertRows();
    }
    sessionStateChanged();
}

} // namespace Orv
