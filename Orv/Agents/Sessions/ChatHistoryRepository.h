// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentEvent.h"
#include "Agents/Sessions/ChatHistoryEntry.h"
#include "Agents/WorkspaceCWD.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QUuid>

namespace Orv {

/// Where the chat viewer gets past conversations from. Declared beside the
/// agents so the chat viewer and its implementation meet without a cycle.
///
/// Both operations begin and end on the main thread and never fail: what
/// cannot be read is left out.
class ChatHistoryRepository {
public:
    virtual ~ChatHistoryRepository() = default;

    /// The past conversations of the working folder `cwd` whose agent can be
    /// shown, the last active first. Main thread.
    virtual QCoro::Task<QList<ChatHistoryEntry>> loadHistory(WorkspaceCWD cwd) = 0;

    /// The events of the stored conversation `sessionID` of the working
    /// folder `cwd`, in file order, ready to go into a resumed session; empty
    /// when its transcript cannot be read. Main thread.
    virtual QCoro::Task<QList<AgentEvent>> loadEvents(QUuid sessionID, WorkspaceCWD cwd) = 0;
};

} // namespace Orv
