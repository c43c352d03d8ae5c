// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "App/AppPlatform.h"

#include <functional>
#include <memory>

class QQmlEngine;

namespace Orv {

class AgentProvider;
struct AgentServices;
class ChatViewerController;
class CommandRegistry;
class ProcessReaper;
class SearchModel;
class WindowFrameStore;

/// What the chat viewer is composed from. The chat viewer and the agent mode
/// see each other only here, in the composition root. Every reference must
/// outlive the chat viewer.
struct ChatViewerInstallServices {
    /// Takes the command that opens the chat viewer.
    CommandRegistry& commands;
    /// The agent mode's provider: the agents as they are now, and the
    /// conversation the open command hands over.
    std::shared_ptr<AgentProvider> agentProvider;
    /// The agents' session index.
    const AgentServices& agents;
    /// Takes the tools of the window's runners.
    ProcessReaper& reaper;
    /// The desktop the window lives on.
    AppPlatform& platform;
    /// Where Orv's own windows were left.
    WindowFrameStore& frames;
    /// What every view of the program needs in its engine; the conversation
    /// views' services are added after it.
    std::function<void(QQmlEngine& engine)> prepareViewEngine;
    /// Hides the launcher panel, leaving the agent mode.
    std::function<void()> hidePanel;
    /// The launcher panel's search model, whose agent modes ready the window.
    const SearchModel& panelModel;
};

/// Makes the one chat viewer over the agents' stored conversations and
/// registers "orv.agent.openChatViewer", which hides the panel (its agent
/// mode ends its tool's input) and then shows the window with the
/// conversation handed over. The window is readied in the idle time once an
/// agent mode is entered, so that the first Ctrl+Shift+E only shows it.
/// Main thread, once the panel exists.
std::unique_ptr<ChatViewerController> installChatViewer(ChatViewerInstallServices services);

} // namespace Orv
