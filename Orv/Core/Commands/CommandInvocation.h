// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/AnyCommandArgument.h"
#include "Core/Commands/CommandID.h"

#include <optional>

namespace Orv {

/// What a result's primary action, a result action or a mode's key binding
/// runs: a command by id, with an optional argument. Plain value; main thread.
struct CommandInvocation {
    /// "orv.noop", without argument: the registry runs nothing for it and
    /// reports no failure. What a row carries whose Return does its work
    /// elsewhere: a row that enters a mode, a panel whose controls act.
    static CommandInvocation noop() { return {"orv.noop", std::nullopt}; }

    /// The command to run.
    CommandID id;
    /// Handed to the command unchanged; none when the command needs none.
    std::optional<AnyCommandArgument> argument;
};

} // namespace Orv
