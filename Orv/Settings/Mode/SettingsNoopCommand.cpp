// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Mode/SettingsNoopCommand.h"

namespace Orv {

// A command kept out of the command list, whose coroutine ends at once whatever argument it is
// given.
SettingsNoopCommand::SettingsNoopCommand()
    : Command(CommandID(QStringLiteral("orv.settings.noop"))) {}

bool SettingsNoopCommand::showsInCommandList() const {
    return false;
}

QCoro::Task<> SettingsNoopCommand::perform(std::optional<AnyCommandArgument>) {
    co_return;
}

} // namespace Orv
