// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Timeline/TranscriptText.h"

#include "Agents/Sessions/AgentRun.h"
#include "Agents/Sessions/AgentSession.h"

#include <QStringList>

#include <type_traits>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// Turns a session into plain text in one pass: transcriptText() writes a header, asks eventBlock()
// for the text of each event in run order, and joins the pieces with line feeds. eventBlock()
// picks the layout by the type the event holds and leaves completions to completionBlock(), where
// this dash stands in for a missing duration or cost. Nothing is stored between calls.
const QString absent = u"—"_s;

QString completionBlock(const AgentEvent::Completion& completion) {
    QString block = u"\n— "_s;
    // QString::number() ignores the locale, unlike QLocale. 12340 ms becomes "12.3s", and a cost
    // of 0.0123 becomes "$0.0123".
    block += completion.durationMs
                 ? QString::number(double(*completion.durationMs) / 1000.0, 'f', 1) + u's'
                 : absent;
    block += u" · "_s;
    block += completion.costUSD ? u"$"_s + QString::number(*completion.costUSD, 'f', 4) : absent;
    // Token counts are written only when both are known; with one missing the whole part is left
    // out, with no dash in its place.
    if (completion.inputTokens && completion.outputTokens) {
        block += u" · "_s + QString::number(*completion.inputTokens) + u" in / "_s +
                 QString::number(*completion.outputTokens) + u" out"_s;
    }
    return block;
}

QString eventBlock(const AgentEvent& event, const QString& agentName) {
    return std::visit(
        [&](const auto& payload) -> QString {
            using T = std::decay_t<decltype(payload)>;
            // A block that starts with a line feed gets an empty line above it, since the join
            // adds another. This one and the tool results have none, so a result sits directly
            // under the input of the call before it. The last branch takes every remaining type
            // and needs a message member, so a new event type without one fails to compile here.
            if constexpr (std::is_same_v<T, AgentEvent::SessionInit>)
                return u"["_s + payload.model + u" · "_s + QString::number(payload.tools.size()) +
                       u" tools]"_s;
            else if constexpr (std::is_same_v<T, AgentEvent::UserMessage>)
                return u"\nYou:\n"_s + payload.text;
            else if constexpr (std::is_same_v<T, AgentEvent::AssistantText>)
                return u'\n' + agentName + u":\n"_s + payload.text;
            else if constexpr (std::is_same_v<T, AgentEvent::ToolUse>)
                return u"\n[tool: "_s + payload.name + u"]\n"_s + payload.inputJSON;
            else if constexpr (std::is_same_v<T, AgentEvent::ToolResult>)
                return (payload.isError ? u"[tool error]\n"_s : u"[tool result]\n"_s) +
                       payload.output;
            else if constexpr (std::is_same_v<T, AgentEvent::Completion>)
                return completionBlock(payload);
            else
                return u"\n[error] "_s + payload.message;
        },
        event.kind);
}

} // namespace

QString transcriptText(const AgentSession& session) {
    const QString& agentName = session.agent().displayName;
    // The header is the first block, so a session without events gives this line alone, with no
    // line feed after it.
    QStringList blocks{u"# "_s + agentName + u" — "_s +
                       session.claudeSessionUUID().toString(QUuid::WithoutBraces).toLower()};
    for (const AgentRun* run : session.runs()) {
        for (const AgentEvent& event : run->events())
            blocks << eventBlock(event, agentName);
    }
    return blocks.join(u'\n');
}

} // namespace Orv
