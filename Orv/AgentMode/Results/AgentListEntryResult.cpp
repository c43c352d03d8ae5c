// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Results/AgentListEntryResult.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Supplies the fixed texts and icon of a single row and hands back the mode it was built with. The
// id is a constant, so two such rows in one list would share it.
AgentListEntryResult::AgentListEntryResult(LauncherMode agentsListMode)
    : m_mode(std::move(agentsListMode)) {}

QString AgentListEntryResult::id() const {
    return u"orv.agents.list.entry"_s;
}

QString AgentListEntryResult::title() const {
    return u"Agents"_s;
}

std::optional<QString> AgentListEntryResult::subtitle() const {
    return u"Chat with Claude, Codex, Grok · conversation history"_s;
}

ResultIcon AgentListEntryResult::icon() const {
    return ResultIcon::systemSymbol(u"square.stack.3d.up.fill"_s);
}

CommandInvocation AgentListEntryResult::primaryInvocation() const {
    return CommandInvocation::noop();
}

std::optional<LauncherMode> AgentListEntryResult::mode() const {
    // The optional is filled on every call, which is what lets primaryInvocation() do nothing.
    return m_mode;
}

} // namespace Orv
