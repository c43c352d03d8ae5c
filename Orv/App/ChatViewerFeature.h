// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "App/AppPlatform.h"
#include "Core/Launcher/FeatureHandle.h"
#include "Core/Launcher/PanelHandle.h"

#include <functional>
#include <memory>

class QQmlEngine;

namespace Orv {

class AgentModeFeature;
class ChatViewerController;
class CommandRegistry;
class ContributionRegistry;
class WindowFrameStore;

/// The chat viewer as installed: owns the one chat viewer over the agents'
/// stored conversations. The chat viewer and the agent mode see each other
/// only here, in the composition root. Main thread only.
class ChatViewerFeature final : public FeatureHandle {
public:
    /// What the chat viewer is composed from. Every reference must outlive
    /// the feature and the registries it is installed into.
    struct Services {
        /// The agent mode: the agents as they are now, the conversation the
        /// open command hands over, the session index and the reaper that
        /// takes the tools of the window's runners.
        const AgentModeFeature& agentMode;
        /// The desktop the window lives on.
        AppPlatform& platform;
        /// Where Orv's own windows were left.
        WindowFrameStore& frames;
        /// What every view of the program needs in its engine; the
        /// conversation views' services are added after it.
        std::function<void(QQmlEngine& engine)> prepareViewEngine;
        /// The launcher panel, hidden to leave the agent mode.
        PanelHandle panel;
    };

    /// Makes the chat viewer and registers "orv.agent.openChatViewer", which
    /// hides the panel (its agent mode ends its tool's input) and then shows
    /// the window with the conversation handed over. The window is readied
    /// in the idle time once an agent mode of the panel's search model is
    /// entered, so that the first Ctrl+Shift+E only shows it.
    static std::unique_ptr<ChatViewerFeature> install(ContributionRegistry& contributions,
                                                      CommandRegistry& commands, Services services);
    ~ChatViewerFeature() override;

    /// Keeps where the window was left.
    void terminate() override;

    ChatViewerController& viewer() const { return *m_viewer; }

private:
    explicit ChatViewerFeature(std::unique_ptr<ChatViewerController> viewer);

    std::unique_ptr<ChatViewerController> m_viewer;
};

} // namespace Orv
