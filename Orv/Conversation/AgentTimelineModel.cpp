// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/AgentTimelineModel.h"

#include "Agents/AgentRun.h"
#include "Agents/AgentSession.h"

namespace Orv {

// Presents an agent session as newest-first event rows, with summary values for the whole session
// beside them. When the shown session changes, the watch on the selected model moves to the new
// one. sessionStateChanged rereads all summary values in one go and emits stateChanged once, and
// the text getters format what it stored.
AgentTimelineModel::AgentTimelineModel(QObject* parent)
    : SessionRowsModel(Order::NewestFirst, parent) {
    connect(this, &SessionRowsModel::sessionChanged, this, [this] {
        disconnect(m_modelWatch);
        if (AgentSession* shown = session())
            m_modelWatch = connect(shown, &AgentSession::selectedModelIDChanged, this,
                                   &AgentTimelineModel::sessionStateChanged);
    });
}

std::optional<ChatTranscriptRow> AgentTimelineModel::rowOf(const AgentEvent& event,
                                                           const TranscriptToolCalls& calls) const {
    // A tool use and its first result share one row; until a result is there, the row carries
    // none.
    if (const auto* use = event.as<AgentEvent::ToolUse>()) {
        const AgentEvent* result = calls.firstResult(use->toolUseID);
        return ChatTranscriptRow{event, result ? std::optional(*result) : std::nullopt, false};
    }
    // A result whose tool use is known gets no row, as the use's row shows it. One without a known
    // use keeps its own row, so it is not lost.
    if (const auto* result = event.as<AgentEvent::ToolResult>();
        result && calls.hasToolUse(result->toolUseID))
        return std::nullopt;
    return ChatTranscriptRow{event, std::nullopt, false};
}

std::optional<ChatTranscriptRow> AgentTimelineModel::tailRowOf(const AgentSession&) const {
    return std::nullopt;
}

void AgentTimelineModel::sessionStateChanged() {
    const AgentSession* shown = session();
    m_isThinking = shown && shown->isThinking();
    // The check for no runs comes first, because last() needs a non-empty list.
    m_streamingText =
        shown && !shown->runs().isEmpty() ? shown->runs().last()->pendingPartialText() : QString();
    // Counted anew from zero over all runs, so repeated calls do not add up.
    m_eventCount = 0;
    if (shown) {
        for (const AgentRun* run : shown->runs())
            m_eventCount += int(run->events().size());
    }
    m_modelName = shown ? shown->agent().modelDisplayName(shown->selectedModelID()) : QString();
    m_usage = shown ? usageTotals(*shown) : UsageTotals{};
    Q_EMIT stateChanged();
}

bool AgentTimelineModel::isTimelineEmpty() const {
    return m_eventCount == 0 && !m_isThinking && m_streamingText.isEmpty();
}

QString AgentTimelineModel::inputTokensText() const {
    return compactCount(m_usage.inputTokens);
}

QString AgentTimelineModel::outputTokensText() const {
    return compactCount(m_usage.outputTokens);
}

QString AgentTimelineModel::costText() const {
    // The qualifier is needed: plain costText would find this member instead of the free function.
    return Orv::costText(m_usage.costUSD);
}

} // namespace Orv
