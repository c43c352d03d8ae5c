// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/AgentEvent.h"

namespace Orv {

// Makes events with a fresh random id and reads the time from whichever payload an event holds.
AgentEvent AgentEvent::make(Kind kind) {
    return AgentEvent{QUuid::createUuid(), std::move(kind)};
}

std::optional<QDateTime> AgentEvent::at() const {
    return std::visit(
        [](const auto& payload) -> std::optional<QDateTime> {
            // Decided at compile time for each payload type by whether it has an `at` member.
            if constexpr (requires { payload.at; })
                return payload.at;
            else
                return std::nullopt;
        },
        kind);
}

} // namespace Orv
