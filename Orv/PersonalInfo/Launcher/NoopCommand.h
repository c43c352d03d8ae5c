// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

/// "orv.calendar.noop", "orv.contacts.noop" …: a mode entry row's
/// invocation, never run since the row enters its mode. Not listed.
class NoopCommand final : public Command {
public:
    explicit NoopCommand(CommandID id);
    bool showsInCommandList() const override { return false; }
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
};

} // namespace Orv
