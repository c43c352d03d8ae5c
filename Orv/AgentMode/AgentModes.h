// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Agent.h"
#include "Core/Launcher/LauncherKeyBinding.h"
#include "Core/Launcher/LauncherMode.h"

#include <QList>
#include <QString>

// The launcher modes of the agent feature: one per agent, in which the search
// field is the prompt and the only row the live conversation, plus the Agents
// list and the History of all stored conversations. Pure; any thread.

namespace Orv {

/// The agent provider's id, the owner of every mode below.
inline constexpr QStringView agentProviderID = u"orv.agents";

/// The keys of every agent mode, in the order the search bar installs them:
/// Ctrl+K history, Ctrl+T and Ctrl+N new conversation, Ctrl+Tab and
/// Ctrl+Shift+Tab next and previous tab, Ctrl+W close the tab, Ctrl+Shift+C
/// copy the transcript ("Transcript copied"), Ctrl+Shift+E open it in the
/// chat viewer.
///
/// Tabs move with Ctrl, not Super: desktops take Super+Tab for themselves
/// before an application sees it. Ctrl+Shift+Tab arrives as `Key_Backtab`,
/// which the search bar's shortcuts take as Shift+Tab.
QList<LauncherKeyBinding> agentModeKeyBindings();

/// The mode of `agent`: its id, name and icon, the placeholder "Ask NAME…",
/// the agent keys, and a multi-line prompt.
LauncherMode agentLauncherMode(const Agent& agent);

/// "orv.agents.list", the Agents mode listing every agent.
LauncherMode agentsListLauncherMode();

/// "orv.agents.history", the History mode over every stored conversation.
LauncherMode agentsHistoryLauncherMode();

} // namespace Orv
