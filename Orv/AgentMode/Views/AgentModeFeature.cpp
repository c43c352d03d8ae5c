// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Views/AgentModeFeature.h"

#include "AgentMode/AgentModeInstall.h"
#include "AgentMode/AgentProvider.h"
#include "Agents/AgentsInstall.h"
#include "Conversation/ConversationServices.h"
#include "Core/Process/ProcessReaper.h"
#include "Core/Search/ContributionRegistry.h"

#include <utility>

namespace Orv {

using namespace Qt::StringLiterals;

// Wires the agents, the agent mode's provider and the conversation rows' services together, and
// answers one hot key. The constructor makes only the reaper; install() then fills in the agents
// and the provider in that order, because installAgentMode() takes both the agents and the reaper.
// runHotkey() relies on the provider set there.
AgentModeFeature::AgentModeFeature(PanelHandle panel, Clock& clock)
    : m_panel(std::move(panel))
    , m_reaper(std::make_unique<ProcessReaper>(clock)) {}

AgentModeFeature::~AgentModeFeature() = default;

std::unique_ptr<AgentModeFeature> AgentModeFeature::install(ContributionRegistry& contributions,
                                                            CommandRegistry& commands,
                                                            Services services) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<AgentModeFeature> feature(
        new AgentModeFeature(std::move(services.panel), services.clock));
    feature->m_agents = installAgents();
    feature->m_provider = installAgentMode(contributions, commands, feature->m_agents,
                                           AgentModeServices{services.clipboard, services.launcher,
                                                             services.clock, *feature->m_reaper});
    // The conversation rows copy and time their feedback through these.
    contributions.registerEngineSetup(
        u"AgentMode"_s,
        [&clipboard = services.clipboard, &clock = services.clock](QQmlEngine& engine) {
            // The lambda holds references to the clipboard and the clock themselves, not to the
            // services parameter, which is gone once install() returns.
            ConversationServices::install(engine, clipboard, clock);
        });
    return feature;
}

bool AgentModeFeature::runHotkey(QStringView owner, quint32 eventTime) {
    // False tells the caller that the key belongs to another owner; the panel is not touched then.
    if (owner != claudeHotkeyOwner)
        return false;
    // The mode is worked out from the provider at each press, not remembered from the
    // installation.
    m_panel.showMode(claudeLauncherMode(*m_provider), eventTime);
    return true;
}

} // namespace Orv
