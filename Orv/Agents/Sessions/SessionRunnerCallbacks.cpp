// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/SessionRunnerCallbacks.h"

#include "Agents/Sessions/AgentSession.h"

#include <QPointer>

namespace Orv {

// Binds a runner's output to one session through a guarded pointer that both lambdas copy. An
// event or fragment arriving after the session is destroyed is dropped, whereas `onClose` is moved
// in without that check.
AgentRunnerCallbacks sessionRunnerCallbacks(AgentSession& session, std::function<void()> onClose) {
    // The session may go before the runner.
    const QPointer<AgentSession> target(&session);
    AgentRunnerCallbacks callbacks;
    callbacks.onEvent = [target](const AgentEvent& event) {
        if (target)
            target->appendEvent(event);
    };
    callbacks.onPartialDelta = [target](const PartialTextDelta& delta) {
        if (target)
            target->applyPartialDelta(delta);
    };
    callbacks.onClose = std::move(onClose);
    return callbacks;
}

} // namespace Orv
