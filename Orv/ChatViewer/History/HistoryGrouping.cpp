// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChatViewer/History/HistoryGrouping.h"

#include "Core/Formatting/RelativeDateTime.h"
#include "Core/Matching/CodePointOrder.h"

#include <algorithm>
#include <numeric>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

/// The index of the first item of `agents` equal to `agent`; -1 for none.
qsizetype indexOfAgent(const QList<Agent>& agents, const Agent& agent) {
    const auto found = std::find(agents.cbegin(), agents.cend(), agent);
    return found == agents.cend() ? -1 : found - agents.cbegin();
}

/// The order of `agents` by display name, stable: the positions in `agents`.
QList<qsizetype> orderByDisplayName(const QList<Agent>& agents) {
    // The NFC names are made once, at the same positions as agents, so the comparison below only
    // looks them up.
    QStringList names;
    for (const Agent& agent : agents)
        names << agent.displayName.normalized(QString::NormalizationForm_C);
    QList<qsizetype> order(agents.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting positions instead of agents lets the caller index both its agents and its buckets
    // with the result. For the names "beta", "Alpha" the order is 1, 0. Stability keeps equal
    // names in order of first appearance.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return precedesByCodePoint(names.at(a), names.at(b));
    });
    return order;
}

} // namespace

// Takes the agents from the finished groups, so their order cannot differ from that of
// groupHistory; the sorted entries are dropped.
QList<Agent> historyAgents(const QList<ChatHistoryEntry>& history) {
    QList<Agent> agents;
    for (const AgentGroup& group : groupHistory(history))
        agents << group.agent;
    return agents;
}

QList<AgentGroup> groupHistory(const QList<ChatHistoryEntry>& history) {
    // agents and buckets run in parallel: position n in both belongs to the same agent, so they
    // must grow together. A bucket is made only for an entry at hand and is never empty.
    QList<Agent> agents;
    QList<QList<ChatHistoryEntry>> buckets;
    for (const ChatHistoryEntry& entry : history) {
        qsizetype at = indexOfAgent(agents, entry.agent);
        if (at < 0) {
            at = agents.size();
            agents << entry.agent;
            buckets.emplaceBack();
        }
        buckets[at] << entry;
    }
    QList<AgentGroup> groups;
    for (const qsizetype at : orderByDisplayName(agents)) {
        // Not const, so the entries can be moved out below. Each position occurs once in the
        // order, so no bucket is read after its move.
        QList<ChatHistoryEntry>& entries = buckets[at];
        std::stable_sort(entries.begin(), entries.end(),
                         [](const ChatHistoryEntry& a, const ChatHistoryEntry& b) {
                             return a.summary.lastEventAt > b.summary.lastEventAt;
                         });
        groups << AgentGroup{agents.at(at), std::move(entries)};
    }
    return groups;
}

QString historyDetailText(const ChatHistoryEntry& entry, const QDateTime& now) {
    const qint64 turns = entry.summary.turnCount;
    return QString::number(turns) + (turns == 1 ? u" turn"_s : u" turns"_s) + u" · "_s +
           abbreviatedRelativeDateTime(entry.summary.lastEventAt, now);
}

} // namespace Orv
