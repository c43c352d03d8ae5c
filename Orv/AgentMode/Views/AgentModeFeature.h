// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentServices.h"
#include "Core/Launcher/FeatureHandle.h"
#include "Core/Launcher/PanelHandle.h"

#include <QLatin1String>

#include <memory>

namespace Orv {

class AgentProvider;
class ApplicationLauncher;
class Clipboard;
class Clock;
class CommandRegistry;
class ContributionRegistry;
class ProcessReaper;

/// The agents and the launcher's agent mode as installed: owns the agents
/// and their session index, the mode's provider and the reaper that takes
/// the tools of the runners dropped while they work (which at quit abandons
/// those still working, and ends within a few seconds those asked to stop).
/// The features installed after it over these (the chat viewer) go first.
/// Main thread only.
class AgentModeFeature final : public FeatureHandle {
public:
    /// The owner id of the Claude hot key, which this feature answers.
    static constexpr QLatin1String claudeHotkeyOwner{"orv.claude.open"};

    /// What the agent mode works with; every reference must outlive the
    /// feature and the registries it is installed into.
    struct Services {
        /// Where transcripts are copied to, and what the conversation rows copy.
        Clipboard& clipboard;
        /// Opens an agent's definition file.
        ApplicationLauncher& launcher;
        /// Times the conversations and the rows' feedback.
        Clock& clock;
        /// The launcher panel the Claude hot key opens.
        PanelHandle panel;
    };

    /// Writes Orv's own agent definitions where none is yet and discovers
    /// the agents (`installAgents`), then installs the agent mode over them
    /// (`installAgentMode`) and gives every panel engine the conversation
    /// rows' services (`ConversationServices`).
    static std::unique_ptr<AgentModeFeature> install(ContributionRegistry& contributions,
                                                     CommandRegistry& commands, Services services);
    ~AgentModeFeature() override;

    /// The Claude hot key: shows the panel in the mode of Orv's own agent,
    /// "orv-claude", else in the Agents mode (`claudeLauncherMode`).
    bool runHotkey(QStringView owner, quint32 eventTime) override;

    /// The agents and the session index.
    const AgentServices& agents() const { return m_agents; }
    /// The agent mode's provider.
    const std::shared_ptr<AgentProvider>& provider() const { return m_provider; }
    /// Takes the tools of dropped runners, the chat viewer's too.
    ProcessReaper& reaper() const { return *m_reaper; }

private:
    AgentModeFeature(PanelHandle panel, Clock& clock);

    PanelHandle m_panel;
    // Made first, so it outlives every runner.
    std::unique_ptr<ProcessReaper> m_reaper;
    // Before the provider, which reads the index.
    AgentServices m_agents;
    std::shared_ptr<AgentProvider> m_provider;
};

} // namespace Orv
