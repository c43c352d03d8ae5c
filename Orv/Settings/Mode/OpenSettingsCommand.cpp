// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Mode/OpenSettingsCommand.h"

namespace Orv {

// A command with a fixed id whose coroutine ends at once, leaving its argument unread.
OpenSettingsCommand::OpenSettingsCommand()
    : Command(CommandID(QStringLiteral("orv.settings.open"))) {}

QCoro::Task<> OpenSettingsCommand::perform(std::optional<AnyCommandArgument>) {
    co_return;
}

} // namespace Orv
