// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

/// The argument of "orv.agent.setModel": the model the active conversation
/// goes on with. Plain value; main thread.
struct AgentModelSelectionInvocation {
    /// An id of the agent runtime's model catalogue.
    QString modelID;

    friend bool operator==(const AgentModelSelectionInvocation&,
                           const AgentModelSelectionInvocation&) = default;
};

} // namespace Orv
