// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Transcript/AgentTimelineModel.h"

#include "Agents/Sessions/AgentRun.h"
#include "Agents/Sessions/AgentSession.h"
#include "Agents/Setup/AgentModelCatalog.h"
#include "Conversation/Transcript/TimelineLines.h"

namespace Orv {

// Feeds the agent timeline: rowOf decides which events become rows, while sessionStateChanged
// recomputes the values shown around them and announces them with one stateChanged. The model name
// depends on a mark, m_eventsBeforeModelChoice, that separates events reported before the last
// model choice from later ones. A change of session resets that mark and moves the watch on model
// choices to the new session.
AgentTimelineModel::AgentTimelineModel(QObject* parent)
    : SessionRowsModel(Order::NewestFirst, parent) {
    connect(this, &SessionRowsModel::sessionChanged, this, [this] {
        // Otherwise the session shown before would go on moving the mark for this one.
        disconnect(m_modelWatch);
        m_eventsBeforeModelChoice = 0;
        if (AgentSession* shown = session())
            m_modelWatch = connect(shown, &AgentSession::selectedModelIDChanged, this, [this] {
                // What runs reported so far was with the model chosen before.
                m_eventsBeforeModelChoice = m_eventCount;
                // Recomputes at once, so the name follows the choice without waiting for an event.
                sessionStateChanged();
            });
    });
}

std::optional<ChatTranscriptRow> AgentTimelineModel::rowOf(const AgentEvent& event,
                                                           const TranscriptToolCalls& calls) const {
    if (const auto* use = event.as<AgentEvent::ToolUse>()) {
        const AgentEvent* result = calls.firstResult(use->toolUseID);
        return ChatTranscriptRow{event, result ? std::optional(*result) : std::nullopt, false};
    }
    // A claimed result is already drawn inside its tool use; one without a tool use falls through
    // and gets its own row.
    if (const auto* result = event.as<AgentEvent::ToolResult>();
        result && calls.hasToolUse(result->toolUseID))
        return std::nullopt;
    return ChatTranscriptRow{event, std::nullopt, false};
}

// Streaming and thinking are shown through properties, so no row follows the events.
std::optional<ChatTranscriptRow> AgentTimelineModel::tailRowOf(const AgentSession&) const {
    return std::nullopt;
}

void AgentTimelineModel::sessionStateChanged() {
    const AgentSession* shown = session();
    m_isThinking = shown && shown->isThinking();
    m_streamingText =
        shown && !shown->runs().isEmpty() ? shown->runs().last()->pendingPartialText() : QString();
    // Must be complete before reportedModel runs, which works out its search range from it.
    m_eventCount = 0;
    if (shown) {
        for (const AgentRun* run : shown->runs())
            m_eventCount += int(run->events().size());
    }
    const QString reported = shown ? reportedModel(*shown) : QString();
    m_modelName =
        !shown ? QString()
        : reported.isEmpty()
            ? shown->agent().modelDisplayName(shown->selectedModelID())
            : TimelineLines::reportedModelName(reported, agentModelCatalog(shown->agent().runtime));
    m_usage = shown ? usageTotals(*shown) : UsageTotals{};
    Q_EMIT stateChanged();
}

QString AgentTimelineModel::reportedModel(const AgentSession& shown) const {
    // From the newest event back to the last choice of a model.
    qsizetype remaining = m_eventCount - m_eventsBeforeModelChoice;
    const QList<AgentRun*>& runs = shown.runs();
    for (auto run = runs.crbegin(); run != runs.crend() && remaining > 0; ++run) {
        const QList<AgentEvent>& events = (*run)->events();
        for (auto event = events.crbegin(); event != events.crend() && remaining > 0;
             ++event, --remaining) {
            // A session start with an empty model is passed over, and the search goes on to older
            // events.
            if (const auto* init = event->as<AgentEvent::SessionInit>();
                init && !init->model.isEmpty())
                return init->model;
        }
    }
    return {};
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
    // The qualifier is needed because this method hides the free function of the same name.
    return Orv::costText(m_usage.costUSD);
}

} // namespace Orv
