// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Agent.h"
#include "Core/Launcher/LauncherMode.h"

#include <QList>

#include <memory>

namespace Orv {

class AgentProvider;
struct AgentServices;
class ApplicationLauncher;
class Clipboard;
class Clock;
class CommandRegistry;
class ContributionRegistry;
class ProcessReaper;

/// What the agent mode works with besides the agents and the session index:
/// the clipboard the transcript is copied to, the launcher that opens an
/// agent's definition file, the clock of the conversations and the reaper
/// that takes the tools of dropped runners. All must outlive the provider
/// and the commands.
struct AgentModeServices {
    Clipboard& clipboard;
    ApplicationLauncher& launcher;
    Clock& clock;
    ProcessReaper& reaper;
};

/// The agents the launcher offers: the built-in Codex and Grok, then
/// `discovered`, one per id (a later one takes an earlier one's place, so a
/// user's "codex" definition replaces the built-in Codex), sorted stably by
/// display name in code-point order. Never empty. Pure.
QList<Agent> launcherAgents(const QList<Agent>& discovered);

/// Installs the agent mode into the launcher, after `installAgents()`: the
/// "orv.agents" provider over `agents`' session index (offering
/// `launcherAgents(agents.agents)`) into `contributions`, its twelve
/// commands into `commands` (replacing any of the same ids), and the
/// renderers "agentTimeline", "agentModeEntry" and "agentSessionRow". The
/// provider sits in tier 2 with the hints "agents + Tab" and, for the mode
/// of "orv-claude", "claude + Tab", its modes' chrome (`AgentModeChrome`:
/// the prompt's caret, the arrows, the conversation tab bar) is registered,
/// and it gets the panel's search model once it exists. Answers the
/// provider. `agents` and `services` must outlive the
/// provider. Main thread, once.
std::shared_ptr<AgentProvider> installAgentMode(ContributionRegistry& contributions,
                                                CommandRegistry& commands, AgentServices& agents,
                                                AgentModeServices services);

/// The mode the Claude hot key opens: that of the agent named "orv-claude"
/// (Orv's own, installed at start), else the Agents list when the user's
/// folder gave none.
LauncherMode claudeLauncherMode(const AgentProvider& provider);

} // namespace Orv
