// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Results/AgentSearchResult.h"
#include "Agents/Agent.h"

namespace Orv {

/// A root row that enters one agent's mode, drawn by the "agentModeEntry"
/// renderer. Immutable; main thread.
class AgentModeEntryResult final : public AgentSearchResult {
public:
    /// The row of `agent`, entering `agentMode`.
    AgentModeEntryResult(Agent agent, LauncherMode agentMode);

    /// The agent.
    const Agent& agent() const { return m_agent; }

    QString typeName() const override;
    /// "orv.agent.entry." and the agent's id.
    QString id() const override;
    /// The agent's name.
    QString title() const override;
    /// "RUNTIME · Press Tab to enter NAME mode".
    std::optional<QString> subtitle() const override;
    ResultIcon icon() const override;
    /// "orv.noop": Return enters the mode.
    CommandInvocation primaryInvocation() const override;
    /// "agentModeEntry".
    std::optional<QString> rendererKey() const override;
    /// The agent's mode.
    std::optional<LauncherMode> mode() const override;
    /// "agentName" and "runtimeName".
    QVariantMap details() const override;

private:
    const Agent m_agent;
    const LauncherMode m_mode;
};

} // namespace Orv
