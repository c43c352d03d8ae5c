// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Commands/AgentProviderCommand.h"

namespace Orv {

/// "orv.agent.deleteSession": deletes the stored conversation whose id (a QUuid)
/// it is given: its tab, transcript and index entry (a history row's "Delete
/// Session"). A conversation the chat viewer still works on is not deleted:
/// the failure it reports says so. Main thread only.
class DeleteSessionCommand final : public AgentProviderCommand {
public:
    explicit DeleteSessionCommand(std::shared_ptr<AgentProvider> provider);
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
    QCoro::Task<std::optional<QString>>
    performReportingFailure(std::optional<AnyCommandArgument> argument) override;
};

} // namespace Orv
