// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Commands/OpenChatViewerCommand.h"

#include "AgentMode/AgentProvider.h"

namespace Orv {

// Settles which conversation to show, then leaves the showing to the injected callback, which runs
// even when there is no conversation.
OpenChatViewerCommand::OpenChatViewerCommand(std::shared_ptr<AgentProvider> provider, Open open)
    : AgentProviderCommand("orv.agent.openChatViewer", std::move(provider))
    , m_open(std::move(open)) {}

std::optional<ChatViewerHandoff>
OpenChatViewerCommand::handoff(const std::optional<AnyCommandArgument>& argument) const {
    // Checked first, so a given handoff needs neither an open tab nor the launcher's folder.
    if (const auto* given = commandArgument<ChatViewerHandoff>(argument))
        return *given;
    const ConversationTab* tab = provider().activeTab();
    if (!tab)
        return std::nullopt;
    // The folder the launcher's runners work in, where the tool keeps this
    // conversation.
    const std::optional<WorkspaceCWD> cwd = WorkspaceCWD::launcherDefault();
    if (!cwd)
        return std::nullopt;
    return ChatViewerHandoff{tab->session()->claudeSessionUUID(), *cwd};
}

QCoro::Task<> OpenChatViewerCommand::perform(std::optional<AnyCommandArgument> argument) {
    // Calling an empty std::function would throw, so without a callback the command does nothing.
    if (m_open)
        m_open(handoff(argument));
    co_return;
}

} // namespace Orv
