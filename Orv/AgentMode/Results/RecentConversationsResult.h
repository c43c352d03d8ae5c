// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Results/AgentSearchResult.h"

namespace Orv {

/// The Agents list's way into the History mode, counting the conversations
/// of the session index. Immutable; main thread.
class RecentConversationsResult final : public AgentSearchResult {
public:
    /// The row entering `historyMode`, with `count` indexed conversations.
    RecentConversationsResult(LauncherMode historyMode, qsizetype count);

    /// How many conversations the session index holds.
    qsizetype count() const { return m_count; }

    QString typeName() const override;
    /// "orv.agents.recent".
    QString id() const override;
    /// "Recent Conversations".
    QString title() const override;
    /// "No conversations yet", or "N chats across all agents".
    std::optional<QString> subtitle() const override;
    /// "clock.arrow.circlepath".
    ResultIcon icon() const override;
    /// "orv.noop": Return enters the mode.
    CommandInvocation primaryInvocation() const override;
    /// "Browse History".
    QString primaryActionTitle() const override;
    /// The History mode.
    std::optional<LauncherMode> mode() const override;
    /// False.
    bool ranksByUsage() const override;

private:
    const LauncherMode m_mode;
    const qsizetype m_count;
};

} // namespace Orv
