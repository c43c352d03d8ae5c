// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/AgentEvent.h"

namespace Orv {

AgentEvent AgentEvent::make(Kind kind) {
    return AgentEvent{QUuid::createUuid(), std::move(kind)};
}

} // namespace Orv
