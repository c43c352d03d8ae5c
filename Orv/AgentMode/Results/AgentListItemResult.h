// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Results/AgentSearchResult.h"
#include "Agents/Agent.h"

namespace Orv {

/// One agent in the Agents list: Return and Tab enter its mode; an agent
/// read from a definition file offers "Edit Definition" (Ctrl+Return).
/// Immutable; main thread.
class AgentListItemResult final : public AgentSearchResult {
public:
    /// The row of `agent`, entering `agentMode` when there is one.
    AgentListItemResult(Agent agent, std::optional<LauncherMode> agentMode);

    /// The agent.
    const Agent& agent() const { return m_agent; }

    /// "orv.agents.list." and the agent's id.
    QString id() const override;
    /// The agent's name.
    QString title() const override;
    /// "RUNTIME · DESCRIPTION", or "RUNTIME agent" without a description.
    std::optional<QString> subtitle() const override;
    ResultIcon icon() const override;
    /// `CommandInvocation::noop()`: Return enters the mode.
    CommandInvocation primaryInvocation() const override;
    /// "Open Chat".
    QString primaryActionTitle() const override;
    /// "Edit Definition" ("orv.agent.openFile" with the definition file),
    /// only for an agent read from one.
    QList<ResultAction> actions() const override;
    /// The agent's mode.
    std::optional<LauncherMode> mode() const override;
    /// True.
    bool keepsPanelOpen() const override;
    /// False: the list keeps its own order.
    bool ranksByUsage() const override;

private:
    const Agent m_agent;
    const std::optional<LauncherMode> m_mode;
};

} // namespace Orv
