// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Commands/OpenSessionCommand.h"

#include "AgentMode/AgentProvider.h"

#include <QUuid>

namespace Orv {

// Takes a conversation id out of the argument and passes it to the provider.
OpenSessionCommand::OpenSessionCommand(std::shared_ptr<AgentProvider> provider)
    : AgentProviderCommand("orv.agent.openSession", std::move(provider)) {}

QCoro::Task<> OpenSessionCommand::perform(std::optional<AnyCommandArgument> argument) {
    // Null unless the argument holds a QUuid; the command then ends without a report.
    if (const QUuid* uuid = commandArgument<QUuid>(argument))
        provider().openSession(*uuid);
    co_return;
}

} // namespace Orv
