// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Transcript/AgentEventMap.h"

#include <type_traits>

namespace Orv {

using namespace Qt::StringLiterals;

// Flattens an agent event into a name and a map that views can read without knowing the C++
// variant. Both functions visit event.kind and choose a branch at compile time from the payload's
// type; agentEventMap takes its "kind" entry from agentEventKindName, so the two agree. Optional
// values get a key only when they are present. Neither function keeps state.
QString agentEventKindName(const AgentEvent& event) {
    return std::visit(
        [](const auto& payload) -> QString {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, AgentEvent::SessionInit>)
                return u"sessionInit"_s;
            else if constexpr (std::is_same_v<T, AgentEvent::UserMessage>)
                return u"userMessage"_s;
            else if constexpr (std::is_same_v<T, AgentEvent::AssistantText>)
                return u"assistantText"_s;
            else if constexpr (std::is_same_v<T, AgentEvent::ToolUse>)
                return u"toolUse"_s;
            else if constexpr (std::is_same_v<T, AgentEvent::ToolResult>)
                return u"toolResult"_s;
            else if constexpr (std::is_same_v<T, AgentEvent::Completion>)
                return u"completion"_s;
            else
                return u"streamError"_s;
        },
        event.kind);
}

QVariantMap agentEventMap(const AgentEvent& event) {
    QVariantMap map{
        {u"id"_s, event.eventID.toString(QUuid::WithoutBraces)},
        {u"kind"_s, agentEventKindName(event)},
    };
    // An event without a time gets no "at" key at all, rather than an invalid date.
    if (const std::optional<QDateTime> at = event.at())
        map.insert(u"at"_s, *at);
    std::visit(
        [&](const auto& payload) {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, AgentEvent::SessionInit>) {
                map.insert(u"model"_s, payload.model);
                map.insert(u"tools"_s, payload.tools);
            } else if constexpr (std::is_same_v<T, AgentEvent::UserMessage> ||
                                 std::is_same_v<T, AgentEvent::AssistantText>) {
                // Both text kinds share this key; "kind" tells them apart.
                map.insert(u"text"_s, payload.text);
            } else if constexpr (std::is_same_v<T, AgentEvent::ToolUse>) {
                map.insert(u"toolUseID"_s, payload.toolUseID);
                map.insert(u"name"_s, payload.name);
                map.insert(u"inputJSON"_s, payload.inputJSON);
            } else if constexpr (std::is_same_v<T, AgentEvent::ToolResult>) {
                // The same key as in a tool use, so a view can match a result to its call.
                map.insert(u"toolUseID"_s, payload.toolUseID);
                map.insert(u"output"_s, payload.output);
                map.insert(u"isError"_s, payload.isError);
            } else if constexpr (std::is_same_v<T, AgentEvent::Completion>) {
                map.insert(u"stopReason"_s, payload.stopReason);
                // Pairing names with values lets one loop apply the same presence test to all
                // three.
                const std::pair<QString, std::optional<qint64>> counts[] = {
                    {u"durationMs"_s, payload.durationMs},
                    {u"inputTokens"_s, payload.inputTokens},
                    {u"outputTokens"_s, payload.outputTokens}};
                for (const auto& [name, count] : counts) {
                    // Tests presence, not value: a count of 0 is known and is inserted, while an
                    // unknown one leaves the key out.
                    if (count)
                        map.insert(name, *count);
                }
                if (payload.costUSD)
                    map.insert(u"costUSD"_s, *payload.costUSD);
            } else {
                // Remaining kinds land here and must have a message field. A new payload type
                // without one fails to compile at this point, whereas agentEventKindName would
                // quietly name it "streamError".
                map.insert(u"message"_s, payload.message);
            }
        },
        event.kind);
    return map;
}

} // namespace Orv
