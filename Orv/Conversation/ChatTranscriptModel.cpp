// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/ChatTranscriptModel.h"

#include "Agents/AgentRun.h"
#include "Agents/AgentSession.h"
#include "Conversation/AgentEventMap.h"
#include "Conversation/ChatTranscriptRows.h"

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// Turns an agent session into a flat list model: the rows of its events, then an optional tail row
// kept apart in m_tail. Attaching builds the rows and connects to the session and its runs. An
// event at the very end is appended directly, while other changes go through resynchronize, which
// compares the shown rows with a freshly built set; updateTail follows either way. m_toolCalls
// links tool uses to their results and must be brought up to date before rows are made from it.
bool sameEvent(const AgentEvent& a, const AgentEvent& b) {
    return a.eventID == b.eventID && a.kind == b.kind;
}

// Two rows can share an id and still differ, for instance when a tool use has gained its result.
// resynchronize replaces a row just when this returns false.
bool sameContent(const ChatTranscriptRow& a, const ChatTranscriptRow& b) {
    if (!sameEvent(a.event, b.event) || a.isStreaming != b.isStreaming)
        return false;
    if (a.matchingToolResult.has_value() != b.matchingToolResult.has_value())
        return false;
    // Here either both rows have a result or neither does, so the second dereference is valid too.
    return !a.matchingToolResult || sameEvent(*a.matchingToolResult, *b.matchingToolResult);
}

} // namespace

ChatTranscriptModel::ChatTranscriptModel(QObject* parent)
    : QAbstractListModel(parent) {
    // Both signals come from the end calls, after the lists have changed, so a listener that reads
    // the count gets the new value.
    connect(this, &QAbstractItemModel::rowsInserted, this, &ChatTranscriptModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ChatTranscriptModel::countChanged);
}

ChatTranscriptModel::~ChatTranscriptModel() = default;

void ChatTranscriptModel::setSession(AgentSession* session) {
    if (m_session == session)
        return;
    // The old session goes first, as attach inserts from row 0 and relies on an empty list.
    detach();
    attach(session);
    Q_EMIT sessionChanged();
}

AgentSession* ChatTranscriptModel::session() const {
    return m_session;
}

QObject* ChatTranscriptModel::sessionObject() const {
    return m_session;
}

void ChatTranscriptModel::setSessionObject(QObject* session) {
    // An object of another type casts to null, which empties the model.
    setSession(qobject_cast<AgentSession*>(session));
}

QString ChatTranscriptModel::agentName() const {
    return m_session ? m_session->agent().displayName : QString();
}

QList<ChatTranscriptRow> ChatTranscriptModel::rows() const {
    QList<ChatTranscriptRow> all = m_rows;
    if (m_tail)
        all.append(*m_tail);
    return all;
}

int ChatTranscriptModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size()) + (m_tail ? 1 : 0);
}

QVariant ChatTranscriptModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // checkIndex has bounded the row by rowCount, so a row past m_rows can only be the tail, and
    // m_tail is set.
    const ChatTranscriptRow& row = index.row() < m_rows.size() ? m_rows.at(index.row()) : *m_tail;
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

QHash<int, QByteArray> ChatTranscriptModel::roleNames() const {
    return {
        {EventIDRole, "eventID"},
        {KindRole, "kind"},
        {EventRole, "event"},
        {MatchingToolResultRole, "matchingToolResult"},
        {IsStreamingRole, "isStreaming"},
        {AgentNameRole, "agentName"},
    };
}

void ChatTranscriptModel::attach(AgentSession* session) {
    m_session = session;
    if (!session)
        return;
    connect(session, &AgentSession::runAppended, this, &ChatTranscriptModel::runAppended);
    connect(session, &AgentSession::isThinkingChanged, this, &ChatTranscriptModel::updateTail);
    connect(session, &AgentSession::lastEventAtChanged, this, &ChatTranscriptModel::sessionUpdated);
    connect(session, &QObject::destroyed, this, [this] {
        detach();
        Q_EMIT sessionChanged();
    });
    for (AgentRun* run : session->runs())
        watchRun(run);
    // rowEvents reads these pairs, so they are gathered first.
    m_toolCalls = transcriptToolCalls(*session);
    const QList<ChatTranscriptRow> rows = rowEvents(*session, m_toolCalls);
    // With no rows the range would be 0 to -1, which beginInsertRows does not accept.
    if (!rows.isEmpty()) {
        beginInsertRows({}, 0, int(rows.size()) - 1);
        m_rows = rows;
        endInsertRows();
    }
    updateTail();
}

void ChatTranscriptModel::detach() {
    if (m_session) {
        // The runs are separate senders, so each is disconnected too; otherwise events of the old
        // session would still add rows here.
        m_session->disconnect(this);
        for (AgentRun* run : m_session->runs())
            run->disconnect(this);
    }
    m_session = nullptr;
    // Rows and tail leave in one removal: five rows and a tail go as 0 to 5.
    if (rowCount() > 0) {
        beginRemoveRows({}, 0, rowCount() - 1);
        m_rows.clear();
        m_tail.reset();
        endRemoveRows();
    }
    m_toolCalls = {};
}

void ChatTranscriptModel::watchRun(AgentRun* run) {
    connect(run, &AgentRun::eventAppended, this,
            [this, run](qsizetype index) { eventAppended(run, index); });
    // The handler takes no position, so the rows are compared as a whole.
    connect(run, &AgentRun::eventsChanged, this, [this] {
        resynchronize();
        updateTail();
    });
    connect(run, &AgentRun::pendingPartialTextChanged, this, &ChatTranscriptModel::updateTail);
}

void ChatTranscriptModel::runAppended(AgentRun* run) {
    // Without this, events added to the new run later would not reach eventAppended.
    watchRun(run);
    // An assembled run arrives with its events; they come after every event shown.
    for (const AgentEvent& event : run->events())
        appendEventRow(event);
    updateTail();
}

void ChatTranscriptModel::eventAppended(AgentRun* run, qsizetype index) {
    const QList<AgentRun*>& runs = m_session->runs();
    // The quick path holds only for the last event of the last run. With three events in that run,
    // index 2 qualifies, while index 1 goes through resynchronize.
    if (runs.last() == run && index == run->events().size() - 1)
        appendEventRow(run->events().at(index));
    else
        // Appended to an earlier run: its rows fall between rows already shown.
        resynchronize();
    updateTail();
}

void ChatTranscriptModel::appendEventRow(const AgentEvent& event) {
    const auto* use = event.as<AgentEvent::ToolUse>();
    const auto* result = event.as<AgentEvent::ToolResult>();
    // A result can arrive before its tool use and then has a row of its own. That row goes now,
    // since the use's row will carry the result. The test must precede note, which records the
    // use.
    if (use && !m_toolCalls.hasToolUse(use->toolUseID))
        removeResultRowsOf(use->toolUseID);
    // Also read before note, after which this very result would be found.
    const bool firstResult = result && !m_toolCalls.firstResult(result->toolUseID);
    m_toolCalls.note(event);
    // When the event gets no row and is not a first result either, the list stays as it is.
    if (std::optional<ChatTranscriptRow> row = transcriptRow(event, m_toolCalls)) {
        insertRow(std::move(*row));
    } else if (firstResult) {
        // The tool uses it answers show it from now on.
        for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
            const auto* answered = m_rows.at(i).event.as<AgentEvent::ToolUse>();
            if (answered && answered->toolUseID == result->toolUseID) {
                m_rows[i].matchingToolResult = event;
                const QModelIndex changed = index(int(i));
                Q_EMIT dataChanged(changed, changed, {MatchingToolResultRole});
            }
        }
    }
}

void ChatTranscriptModel::insertRow(ChatTranscriptRow row) {
    // The new row goes after the stored rows but before the tail: with five rows and a tail at 5,
    // it takes 5 and the tail moves to 6.
    const int at = int(m_rows.size());
    beginInsertRows({}, at, at);
    m_rows.append(std::move(row));
    endInsertRows();
}

void ChatTranscriptModel::removeResultRowsOf(const QString& toolUseID) {
    // Runs from the end, so that a removal does not shift rows still to be checked.
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        const auto* result = m_rows.at(i).event.as<AgentEvent::ToolResult>();
        if (result && result->toolUseID == toolUseID) {
            beginRemoveRows({}, int(i), int(i));
            m_rows.removeAt(i);
            endRemoveRows();
        }
    }
}

// Brings the rows to a freshly built set with at most one removal and one insertion, so rows
// common to both ends stay in the view. For rows A B C D and target A X C D, the prefix is 1 and
// the suffix 2: row 1 is removed, then X is inserted at 1. The tail is not touched here, and
// callers follow with updateTail.
void ChatTranscriptModel::resynchronize() {
    m_toolCalls = transcriptToolCalls(*m_session);
    const QList<ChatTranscriptRow> target = rowEvents(*m_session, m_toolCalls);
    const qsizetype shown = m_rows.size();
    qsizetype prefix = 0;
    while (prefix < shown && prefix < target.size() &&
           m_rows.at(prefix).event.eventID == target.at(prefix).event.eventID)
        ++prefix;
    qsizetype suffix = 0;
    // Both limits subtract the prefix, so no row is counted twice. Rows A B against A B C give
    // prefix 2 and suffix 0, which leaves a plain insertion at 2.
    while (suffix < shown - prefix && suffix < target.size() - prefix &&
           m_rows.at(shown - 1 - suffix).event.eventID ==
               target.at(target.size() - 1 - suffix).event.eventID)
        ++suffix;

    if (shown - suffix > prefix) {
        beginRemoveRows({}, int(prefix), int(shown - suffix - 1));
        m_rows.remove(prefix, shown - suffix - prefix);
        endRemoveRows();
    }
    if (target.size() - suffix > prefix) {
        beginInsertRows({}, int(prefix), int(target.size() - suffix - 1));
        // Filled in target order. Afterwards m_rows has the target's length and ids, which the
        // position-by-position loop below relies on.
        for (qsizetype i = prefix; i < target.size() - suffix; ++i)
            m_rows.insert(i, target.at(i));
        endInsertRows();
    }
    // A row kept by its id may still have new content, so it is replaced in place and announced
    // for all roles.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (!sameContent(m_rows.at(i), target.at(i))) {
            m_rows[i] = target.at(i);
            const QModelIndex changed = index(int(i));
            Q_EMIT dataChanged(changed, changed);
        }
    }
}

// The tail's event id decides the outcome: the same id is updated in place, a new id means a
// removal followed by an insertion, and no next row means a removal alone. Without a session there
// is no next row, so a shown tail goes.
void ChatTranscriptModel::updateTail() {
    std::optional<ChatTranscriptRow> next =
        m_session ? transcriptTailRow(*m_session) : std::nullopt;
    // The tail sits right after the stored rows, so m_rows must be up to date before this is
    // called.
    const int at = int(m_rows.size());
    if (m_tail && next && m_tail->event.eventID == next->event.eventID) {
        // The same row growing in place; a new time alone changes nothing drawn.
        const auto* shownText = m_tail->event.as<AgentEvent::AssistantText>();
        const auto* nextText = next->event.as<AgentEvent::AssistantText>();
        if (shownText->text != nextText->text) {
            m_tail = std::move(next);
            Q_EMIT dataChanged(index(at), index(at), {EventRole});
        }
        return;
    }
    if (m_tail) {
        beginRemoveRows({}, at, at);
        m_tail.reset();
        endRemoveRows();
    }
    if (next) {
        beginInsertRows({}, at, at);
        m_tail = std::move(next);
        endInsertRows();
    }
}

} // namespace Orv
