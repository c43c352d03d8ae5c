// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentEvent.h"
#include "Core/Storage/Json.h"

#include <QString>
#include <QStringList>

namespace Orv::Testing {

/// One line of text for an event's kind and payload (not its id or time),
/// so tables can list what a decoder made. A session id other than
/// `knownSession` reads "<fresh>"; a tool-use id in the upper-case form of a
/// UUID reads "<fresh-uuid>".
inline QString describeEvent(const AgentEvent& event, const QUuid& knownSession = {}) {
    using namespace Qt::StringLiterals;
    // "-" keeps an absent number apart from a real 0. Floating-point values print with
    // QString::number's default of six significant digits, so expected texts must be rounded the
    // same way.
    const auto optional = [](const auto& value) {
        return value ? QString::number(*value) : u"-"_s;
    };
    // The branch is picked at compile time from the payload's type, so each one may use members
    // that only its own type has.
    return std::visit(
        [&](const auto& payload) -> QString {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, AgentEvent::SessionInit>) {
                // With the default null `knownSession`, any real session id reads "<fresh>". A
                // matching id is printed in lower case.
                const QString session = payload.sessionUUID == knownSession
                                            ? Json::uuidText(payload.sessionUUID).toLower()
                                            : u"<fresh>"_s;
                return u"init("_s + session + u", "_s + payload.model + u", ["_s +
                       payload.tools.join(u',') + u"])"_s;
            } else if constexpr (std::is_same_v<T, AgentEvent::UserMessage>) {
                return u"user("_s + payload.text + u")"_s;
            } else if constexpr (std::is_same_v<T, AgentEvent::AssistantText>) {
                return u"assistant("_s + payload.text + u")"_s;
            } else if constexpr (std::is_same_v<T, AgentEvent::ToolUse>) {
                // Parsing accepts more spellings than the one uuidText writes, so the id must also
                // survive the round trip unchanged; a lower-case UUID parses but is printed as it
                // stands.
                const auto uuid = Json::parseUuid(payload.toolUseID);
                const bool fresh = uuid && Json::uuidText(*uuid) == payload.toolUseID;
                return u"toolUse("_s + (fresh ? u"<fresh-uuid>"_s : payload.toolUseID) + u", "_s +
                       payload.name + u", "_s + payload.inputJSON + u")"_s;
            } else if constexpr (std::is_same_v<T, AgentEvent::ToolResult>) {
                // The tool-use id is printed raw here, even where the matching toolUse line would
                // read "<fresh-uuid>".
                return u"toolResult("_s + payload.toolUseID + u", "_s + payload.output +
                       (payload.isError ? u", error)"_s : u")"_s);
            } else if constexpr (std::is_same_v<T, AgentEvent::Completion>) {
                return u"completion("_s + payload.stopReason + u", "_s + optional(payload.costUSD) +
                       u", "_s + optional(payload.durationMs) + u", "_s +
                       optional(payload.inputTokens) + u", "_s + optional(payload.outputTokens) +
                       u")"_s;
            } else {
                // Takes whatever type is left. A new kind of event needs its own branch above:
                // without a `message` it fails to compile here, and with one it would read as an
                // error.
                return u"error("_s + payload.message + u")"_s;
            }
        },
        event.kind);
}

/// `describeEvent` of each event.
inline QStringList describeEvents(const QList<AgentEvent>& events, const QUuid& knownSession = {}) {
    // Keeps the order of the events, one line each, so a comparison also checks their sequence.
    QStringList lines;
    for (const AgentEvent& event : events)
        lines << describeEvent(event, knownSession);
    return lines;
}

} // namespace Orv::Testing
