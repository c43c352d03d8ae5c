// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Transcript/ChatTranscriptRows.h"

#include "Agents/Sessions/AgentRun.h"
#include "Agents/Sessions/AgentSession.h"

namespace Orv {

// Works out which events of a session appear in the chat transcript and in what form. The tool
// calls of all runs are gathered first; transcriptRow then judges each event against them, and
// transcriptTailRow separately describes the reply still in progress.
TranscriptToolCalls transcriptToolCalls(const AgentSession& session) {
    TranscriptToolCalls calls;
    for (const AgentRun* run : session.runs()) {
        for (const AgentEvent& event : run->events())
            calls.note(event);
    }
    return calls;
}

std::optional<ChatTranscriptRow> transcriptRow(const AgentEvent& event,
                                               const TranscriptToolCalls& calls) {
    if (const auto* use = event.as<AgentEvent::ToolUse>()) {
        const AgentEvent* result = calls.firstResult(use->toolUseID);
        // No result yet still gives a row; it has to be computed again once the result arrives.
        return ChatTranscriptRow{event, result ? std::optional(*result) : std::nullopt, false};
    }
    if (const auto* result = event.as<AgentEvent::ToolResult>()) {
        if (calls.hasToolUse(result->toolUseID))
            return std::nullopt;
    } else if (const auto* text = event.as<AgentEvent::AssistantText>()) {
        // Trimming serves only this test; the row keeps the event's text with its white space.
        if (text->text.trimmed().isEmpty())
            return std::nullopt;
    } else if (!event.is<AgentEvent::UserMessage>() && !event.is<AgentEvent::StreamError>()) {
        return std::nullopt;
    }
    return ChatTranscriptRow{event, std::nullopt, false};
}

QList<ChatTranscriptRow> rowEvents(const AgentSession& session, const TranscriptToolCalls& calls) {
    QList<ChatTranscriptRow> rows;
    for (const AgentRun* run : session.runs()) {
        for (const AgentEvent& event : run->events()) {
            if (std::optional<ChatTranscriptRow> row = transcriptRow(event, calls))
                rows.append(std::move(*row));
        }
    }
    return rows;
}

QList<ChatTranscriptRow> rowEvents(const AgentSession& session) {
    // A tool use comes up before its result, so the calls must be gathered in a full pass before
    // any row is built.
    return rowEvents(session, transcriptToolCalls(session));
}

std::optional<ChatTranscriptRow> transcriptTailRow(const AgentSession& session) {
    // The fixed id keeps the row's identity the same while its text grows.
    const auto tail = [&](QUuid id, QString text) {
        return ChatTranscriptRow{
            AgentEvent{id, AgentEvent::AssistantText{std::move(text), session.lastEventAt()}},
            std::nullopt, true};
    };
    const QString pending =
        session.runs().isEmpty() ? QString() : session.runs().last()->pendingPartialText();
    // Pending text wins over thinking, so the two tail rows never appear together.
    if (!pending.isEmpty())
        return tail(ChatTranscriptRow::streamingRowID, pending);
    if (session.isThinking())
        return tail(ChatTranscriptRow::thinkingRowID, QString());
    return std::nullopt;
}

} // namespace Orv
