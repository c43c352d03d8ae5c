// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Commands/AgentProviderCommand.h"
#include "Agents/Sessions/ChatViewerHandoff.h"

#include <functional>
#include <optional>

namespace Orv {

/// "orv.agent.openChatViewer": brings up the chat viewer (Ctrl+Shift+E) on
/// the conversation of the `ChatViewerHandoff` it is given, else on the
/// active tab's conversation in the launcher's folder, else with none (no
/// tab, or the launcher's folder refused). `open` does the showing; the
/// start-up wiring of the chat viewer supplies it. Main thread only.
class OpenChatViewerCommand final : public AgentProviderCommand {
public:
    /// Shows the chat viewer, on the conversation handed over when there is
    /// one.
    using Open = std::function<void(std::optional<ChatViewerHandoff>)>;

    OpenChatViewerCommand(std::shared_ptr<AgentProvider> provider, Open open);
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

    /// The conversation `argument` or else the active tab hands over; none
    /// when neither does.
    std::optional<ChatViewerHandoff>
    handoff(const std::optional<AnyCommandArgument>& argument) const;

private:
    Open m_open;
};

} // namespace Orv
