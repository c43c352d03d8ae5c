// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Results/AgentModeEntryResult.h"

#include "AgentMode/AgentTexts.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Describes an agent's root row from stored copies of the agent and its mode. The texts, icon and
// details are derived from the agent on each call, and rendererKey() names the view that draws
// them.
AgentModeEntryResult::AgentModeEntryResult(Agent agent, LauncherMode agentMode)
    : m_agent(std::move(agent))
    , m_mode(std::move(agentMode)) {}

QString AgentModeEntryResult::typeName() const {
    return u"AgentModeEntryResult"_s;
}

QString AgentModeEntryResult::id() const {
    // agentModeEntry() gives its rows the same id, hint and renderer key, so a change to one of
    // them here has to be made there too for the two to stay alike.
    return u"orv.agent.entry."_s + m_agent.id;
}

QString AgentModeEntryResult::title() const {
    return m_agent.displayName;
}

std::optional<QString> AgentModeEntryResult::subtitle() const {
    // The inherited score() matches against this text as well, so its wording affects which
    // queries find the row.
    return agentRuntimeName(m_agent.runtime) + u" · Press Tab to enter "_s + m_agent.displayName +
           u" mode"_s;
}

ResultIcon AgentModeEntryResult::icon() const {
    return m_agent.icon;
}

CommandInvocation AgentModeEntryResult::primaryInvocation() const {
    return noopInvocation();
}

std::optional<QString> AgentModeEntryResult::rendererKey() const {
    return u"agentModeEntry"_s;
}

std::optional<LauncherMode> AgentModeEntryResult::mode() const {
    return m_mode;
}

QVariantMap AgentModeEntryResult::details() const {
    return {
        {u"agentName"_s, m_agent.displayName},
        {u"runtimeName"_s, agentRuntimeName(m_agent.runtime)},
    };
}

} // namespace Orv
