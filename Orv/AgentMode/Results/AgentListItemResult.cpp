// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Results/AgentListItemResult.h"

#include "AgentMode/AgentTexts.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Presents one agent from a copy taken at construction, so later changes to the caller's agent do
// not reach the row. The id, texts and icon come from that copy, mode() returns the given mode or
// nothing, and the single action depends on whether the agent has a definition file.
AgentListItemResult::AgentListItemResult(Agent agent, std::optional<LauncherMode> agentMode)
    : m_agent(std::move(agent))
    , m_mode(std::move(agentMode)) {}

QString AgentListItemResult::id() const {
    // The prefix differs from the "orv.agent.entry." of the root rows, so the same agent has
    // distinct ids in the two places.
    return u"orv.agents.list."_s + m_agent.id;
}

QString AgentListItemResult::title() const {
    return m_agent.displayName;
}

std::optional<QString> AgentListItemResult::subtitle() const {
    const QString runtime = agentRuntimeName(m_agent.runtime);
    // A missing and an empty description both take the second form; without the isEmpty() test an
    // empty one would leave " · " hanging after the runtime.
    if (m_agent.description && !m_agent.description->isEmpty())
        return runtime + u" · "_s + *m_agent.description;
    return runtime + u" agent"_s;
}

ResultIcon AgentListItemResult::icon() const {
    return m_agent.icon;
}

CommandInvocation AgentListItemResult::primaryInvocation() const {
    return CommandInvocation::noop();
}

QString AgentListItemResult::primaryActionTitle() const {
    return u"Open Chat"_s;
}

QList<ResultAction> AgentListItemResult::actions() const {
    // This return also guards the dereference of definitionURL below.
    if (!m_agent.definitionURL)
        return {};
    ResultAction edit;
    edit.id = u"edit definition"_s;
    edit.title = u"Edit Definition"_s;
    edit.systemImage = u"pencil"_s;
    edit.shortcut = Qt::Key_Return;
    edit.modifiers = Qt::ControlModifier;
    edit.invocation = {"orv.agent.openFile", AnyCommandArgument(*m_agent.definitionURL)};
    edit.keepsPanelOpen = true;
    return {edit};
}

std::optional<LauncherMode> AgentListItemResult::mode() const {
    return m_mode;
}

bool AgentListItemResult::keepsPanelOpen() const {
    return true;
}

bool AgentListItemResult::ranksByUsage() const {
    return false;
}

} // namespace Orv
