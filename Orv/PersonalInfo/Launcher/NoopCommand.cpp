// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Launcher/NoopCommand.h"

namespace Orv {

// Carries an id and, when run, finishes at once whatever the argument.
NoopCommand::NoopCommand(CommandID id)
    : Command(std::move(id)) {}

QCoro::Task<> NoopCommand::perform(std::optional<AnyCommandArgument>) {
    co_return;
}

} // namespace Orv
