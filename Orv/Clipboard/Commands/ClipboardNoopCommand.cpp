// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Commands/ClipboardNoopCommand.h"

namespace Orv {

// Completes at once whatever the argument, so a row that needs a primary command can name one
// without effect.
ClipboardNoopCommand::ClipboardNoopCommand()
    : Command(CommandID(QStringLiteral("orv.clipboard.noop"))) {}

bool ClipboardNoopCommand::showsInCommandList() const {
    return false;
}

QCoro::Task<> ClipboardNoopCommand::perform(std::optional<AnyCommandArgument>) {
    co_return;
}

} // namespace Orv
