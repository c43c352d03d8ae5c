// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Sessions/ChatHistoryRepository.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace Orv {

class Clock;
class SessionIndex;

/// The chat history read from the `claude` tool's stored transcripts, joined
/// with the session index (which agent each conversation was held with) and
/// an agent lookup (that agent as it is now).
///
/// A conversation is listed only when its transcript gives a summary, the
/// index has an entry under its lower-case key, and the lookup knows the
/// entry's `claudeAgentName`. Keeps nothing between calls: every call reads
/// the folder and the files again. The listing, the index and agent lookups
/// and the sort run on the main thread; the transcripts are read and parsed
/// on a worker thread. A repository destroyed while a load waits for its
/// worker makes that load end empty.
///
/// Main thread only.
class FileSystemChatHistoryRepository final : public QObject, public ChatHistoryRepository {
    Q_OBJECT

public:
    /// The current agent whose `claudeAgentName` is the given text; none when
    /// there is no such agent (or no longer anyone to ask). Main thread.
    using AgentLookup = std::function<std::optional<Agent>(const QString& claudeAgentName)>;

    /// Reads `sessionIndex` (which must outlive the repository) at the time
    /// each history is put together, asks `agentLookup` for the agents, and
    /// stamps loaded events with a reading of `clock`, which must outlive it too.
    FileSystemChatHistoryRepository(SessionIndex& sessionIndex, AgentLookup agentLookup,
                                    Clock& clock, QObject* parent = nullptr);

    /// Lists the session ids of `cwd`'s project folder, summarises their
    /// transcripts on a worker, keeps those with an index entry and a known
    /// agent, and sorts them by `lastEventAt`, latest first; equal times keep
    /// the folder's listing order. Main thread.
    QCoro::Task<QList<ChatHistoryEntry>> loadHistory(WorkspaceCWD cwd) override;

    /// Reads the transcript of `sessionID` in `cwd`'s project folder into
    /// events on a worker, each stamped with the clock's reading at the call.
    /// Main thread.
    QCoro::Task<QList<AgentEvent>> loadEvents(QUuid sessionID, WorkspaceCWD cwd) override;

private:
    SessionIndex& m_sessionIndex;
    AgentLookup m_agentLookup;
    Clock& m_clock;
};

} // namespace Orv
