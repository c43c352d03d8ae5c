// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Commands/DeleteSessionCommand.h"

#include "AgentMode/AgentProvider.h"

#include <QUuid>

namespace Orv {

// Unwraps a conversation id and passes it to the provider's deletion by two routes: one drops the
// answer, the other returns it to the caller.
DeleteSessionCommand::DeleteSessionCommand(std::shared_ptr<AgentProvider> provider)
    : AgentProviderCommand("orv.agent.deleteSession", std::move(provider)) {}

QCoro::Task<> DeleteSessionCommand::perform(std::optional<AnyCommandArgument> argument) {
    if (const QUuid* uuid = commandArgument<QUuid>(argument))
        provider().deleteSession(*uuid);
    co_return;
}

QCoro::Task<std::optional<QString>>
DeleteSessionCommand::performReportingFailure(std::optional<AnyCommandArgument> argument) {
    if (const QUuid* uuid = commandArgument<QUuid>(argument))
        co_return provider().deleteSession(*uuid);
    // Reached when the argument holds no QUuid, so nullopt alone does not prove a deletion.
    co_return std::nullopt;
}

} // namespace Orv
