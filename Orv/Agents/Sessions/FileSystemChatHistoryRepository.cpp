// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/FileSystemChatHistoryRepository.h"

#include "Agents/Sessions/JSONLSessionReader.h"
#include "Agents/Sessions/SessionIndex.h"
#include "Core/Async/Clock.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace Orv {

FileSystemChatHistoryRepository::FileSystemChatHistoryRepository(SessionIndex& sessionIndex,
                                                                 AgentLookup agentLookup,
                                                                 Clock& clock, QObject* parent)
    : QObject(parent)
    , m_sessionIndex(sessionIndex)
    , m_agentLookup(std::move(agentLookup))
    , m_clock(clock) {}

QCoro::Task<QList<ChatHistoryEntry>>
FileSystemChatHistoryRepository::loadHistory(WorkspaceCWD cwd) {
    const QPointer<FileSystemChatHistoryRepository> self(this);
    // Listing a folder is quick; reading every transcript whole is not.
    const QList<QUuid> ids = JSONLSessionReader::listSessionIDs(cwd);
    // The future is named: g++ 12 destroys a temporary in a co_await
    // expression twice.
    QFuture<QList<JSONLSessionReader::SessionSummary>> reading = QtConcurrent::run(
        [ids, cwd] { return JSONLSessionReader::loadSessionSummaries(ids, cwd); });
    const QList<JSONLSessionReader::SessionSummary> summaries = co_await reading;
    if (!self)
        co_return {};

    // The index as it is now: entries made while the worker ran count. A
    // copy (shared, not copied in fact), so a lookup that changes the index
    // leaves this walk intact.
    const SessionIndex::Entries entries = m_sessionIndex.entries();
    QList<ChatHistoryEntry> history;
    for (const JSONLSessionReader::SessionSummary& summary : summaries) {
        const auto entry = entries.constFind(SessionIndex::sessionKey(summary.id));
        if (entry == entries.cend())
            continue;
        if (std::optional<Agent> agent = m_agentLookup(entry->claudeAgentName))
            history << ChatHistoryEntry{summary, std::move(*agent)};
    }
    std::stable_sort(history.begin(), history.end(),
                     [](const ChatHistoryEntry& a, const ChatHistoryEntry& b) {
                         return a.summary.lastEventAt > b.summary.lastEventAt;
                     });
    co_return history;
}

QCoro::Task<QList<AgentEvent>> FileSystemChatHistoryRepository::loadEvents(QUuid sessionID,
                                                                           WorkspaceCWD cwd) {
    const QPointer<FileSystemChatHistoryRepository> self(this);
    const QDateTime at = m_clock.now();
    QFuture<QList<AgentEvent>> reading = QtConcurrent::run(
        [sessionID, cwd, at] { return JSONLSessionReader::loadSessionEvents(sessionID, cwd, at); });
    QList<AgentEvent> events = co_await reading;
    if (!self)
        co_return {};
    co_return events;
}

} // namespace Orv
