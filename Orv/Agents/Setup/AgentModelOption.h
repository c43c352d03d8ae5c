// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

/// One model an agent tool offers, as the model picker lists it. Plain
/// value; any thread.
struct AgentModelOption {
    /// The id handed to the agent tool.
    QString modelID;
    /// The name shown to the user.
    QString displayName;
    /// Marks the runtime's basic model, which the picker labels "Basic" and
    /// new sessions start on.
    bool isBasic = false;

    friend bool operator==(const AgentModelOption&, const AgentModelOption&) = default;
};

} // namespace Orv
