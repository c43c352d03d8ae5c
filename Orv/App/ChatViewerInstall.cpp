// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/ChatViewerInstall.h"

#include "AgentMode/AgentModes.h"
#include "AgentMode/AgentProvider.h"
#include "AgentMode/Commands/OpenChatViewerCommand.h"
#include "Agents/AgentServices.h"
#include "Agents/Sessions/FileSystemChatHistoryRepository.h"
#include "ChatViewer/Window/ChatViewerController.h"
#include "Conversation/ConversationServices.h"
#include "Core/Commands/CommandRegistry.h"

#include <QPointer>

#include <utility>

namespace Orv {

std::unique_ptr<ChatViewerController> installChatViewer(ChatViewerInstallServices services) {
    // Both the sidebar and the reopened conversations ask the agent mode's
    // provider for the agents as they are now.
    const auto lookup = [provider = QPointer<AgentProvider>(services.agentProvider.get())](
                            const QString& claudeAgentName) -> std::optional<Agent> {
        if (!provider)
            return std::nullopt;
        return provider->agent(claudeAgentName);
    };
    AppPlatform& platform = services.platform;
    SessionIndex& sessionIndex = *services.agents.sessionIndex;
    auto viewer = std::make_unique<ChatViewerController>(ChatViewerServices{
        std::make_unique<FileSystemChatHistoryRepository>(sessionIndex, lookup, platform.clock),
        sessionIndex, lookup, services.reaper, platform.clock, platform.screens, platform.windows,
        platform.eventTime, services.frames, platform.keyboardLayout,
        [prepareViewEngine = services.prepareViewEngine, &platform](QQmlEngine& engine) {
            prepareViewEngine(engine);
            ConversationServices::install(engine, platform.clipboard, platform.clock);
        }});
    // Hiding the panel leaves the agent mode, whose runner ends its tool's
    // input, before the window's own runner resumes the conversation.
    services.commands.registerCommand(std::make_shared<OpenChatViewerCommand>(
        services.agentProvider,
        [hidePanel = std::move(services.hidePanel),
         shown = QPointer(viewer.get())](std::optional<ChatViewerHandoff> handoff) {
            hidePanel();
            if (shown)
                shown->show(std::move(handoff));
        }));
    viewer->prepareInModesOf(services.panelModel, agentProviderID.toString());
    return viewer;
}

} // namespace Orv
