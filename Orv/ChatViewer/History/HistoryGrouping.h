// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Agent.h"
#include "Agents/Sessions/ChatHistoryEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace Orv {

/// The stored conversations of one agent, as the history sidebar shows them.
struct AgentGroup {
    Agent agent;
    /// The agent's conversations, the last active first.
    QList<ChatHistoryEntry> entries;
};

/// The agents of `history`, each once (agents equal in every field are one),
/// sorted by display name: their NFC forms by code point, neither by locale
/// nor by case ("Beta" before "alpha"); equal names keep the order in which
/// they first appear. Pure; any thread.
QList<Agent> historyAgents(const QList<ChatHistoryEntry>& history);

/// `history` grouped by agent (agents equal in every field are one), the
/// groups sorted as `historyAgents`, each group's entries by `lastEventAt`,
/// latest first; equal times keep the history's order. Pure; any thread.
QList<AgentGroup> groupHistory(const QList<ChatHistoryEntry>& history);

/// The second line of a history row: "1 turn" or "N turns", " · " and when
/// the conversation was last active, relative to `now`. Pure; any thread.
QString historyDetailText(const ChatHistoryEntry& entry, const QDateTime& now);

} // namespace Orv
