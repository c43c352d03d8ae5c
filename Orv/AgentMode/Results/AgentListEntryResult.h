// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Results/AgentSearchResult.h"

namespace Orv {

/// The root row "Agents", which enters the Agents list. Immutable; main
/// thread.
class AgentListEntryResult final : public AgentSearchResult {
public:
    /// The row entering `agentsListMode`.
    explicit AgentListEntryResult(LauncherMode agentsListMode);

    /// "orv.agents.list.entry".
    QString id() const override;
    /// "Agents".
    QString title() const override;
    /// "Chat with Claude, Codex, Grok · conversation history".
    std::optional<QString> subtitle() const override;
    /// "square.stack.3d.up.fill".
    ResultIcon icon() const override;
    /// `CommandInvocation::noop()`: Return enters the mode.
    CommandInvocation primaryInvocation() const override;
    /// The Agents mode.
    std::optional<LauncherMode> mode() const override;

private:
    const LauncherMode m_mode;
};

} // namespace Orv
