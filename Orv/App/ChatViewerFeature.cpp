// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/ChatViewerFeature.h"

#include "AgentMode/AgentModes.h"
#include "AgentMode/AgentProvider.h"
#include "AgentMode/Commands/OpenChatViewerCommand.h"
#include "AgentMode/Views/AgentModeFeature.h"
#include "Agents/AgentServices.h"
#include "Agents/Sessions/FileSystemChatHistoryRepository.h"
#include "ChatViewer/Window/ChatViewerController.h"
#include "Conversation/ConversationServices.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"

#include <QPointer>

#include <utility>

namespace Orv {

ChatViewerFeature::ChatViewerFeature(std::unique_ptr<ChatViewerController> viewer)
    : m_viewer(std::move(viewer)) {}

// Defaulted here rather than in the header, where ChatViewerController is only forward declared:
// destroying the unique_ptr needs the complete type.
ChatViewerFeature::~ChatViewerFeature() = default;

std::unique_ptr<ChatViewerFeature> ChatViewerFeature::install(ContributionRegistry& contributions,
                                                              CommandRegistry& commands,
                                                              Services services) {
    const std::shared_ptr<AgentProvider>& agentProvider = services.agentMode.provider();
    // Both the sidebar and the reopened conversations ask the agent mode's
    // provider for the agents as they are now.
    const auto lookup = [provider = QPointer<AgentProvider>(agentProvider.get())](
                            const QString& claudeAgentName) -> std::optional<Agent> {
        // Copies of this lookup live on in the repository and the controller. The QPointer turns
        // null when the provider is destroyed, so a late lookup finds no agent instead of reading
        // freed memory.
        if (!provider)
            return std::nullopt;
        return provider->agent(claudeAgentName);
    };
    AppPlatform& platform = services.platform;
    SessionIndex& sessionIndex = *services.agentMode.agents().sessionIndex;
    // The controller is made before the command and the search model hook below, since both
    // capture a guarded pointer to it. The engine callback keeps a reference to the platform, so
    // the platform must still exist whenever an engine is readied.
    auto viewer = std::make_unique<ChatViewerController>(ChatViewerServices{
        std::make_unique<FileSystemChatHistoryRepository>(sessionIndex, lookup, platform.clock),
        sessionIndex, lookup, services.agentMode.reaper(), platform.clock, platform.screens,
        platform.windows, platform.eventTime, services.frames, platform.keyboardLayout,
        [prepareViewEngine = services.prepareViewEngine, &platform](QQmlEngine& engine) {
            prepareViewEngine(engine);
            ConversationServices::install(engine, platform.clipboard, platform.clock);
        }});
    // Hiding the panel leaves the agent mode, whose runner ends its tool's
    // input, before the window's own runner resumes the conversation.
    commands.registerCommand(std::make_shared<OpenChatViewerCommand>(
        agentProvider, [panel = std::move(services.panel),
                        shown = QPointer(viewer.get())](std::optional<ChatViewerHandoff> handoff) {
            panel.hide();
            // The registry holds this command and may outlast the feature. Once the viewer is
            // gone, the command still hides the panel but shows no window, and the handoff is
            // dropped.
            if (shown)
                shown->show(std::move(handoff));
        }));
    // No search model is needed at install time: the registry passes it to this callback when one
    // is attached. The viewer is checked again then, as it may have been destroyed in between.
    contributions.whenSearchModelAttached([shown = QPointer(viewer.get())](SearchModel& model) {
        if (shown)
            shown->prepareInModesOf(model, agentProviderID.toString());
    });
    // Plain new, because make_unique cannot reach the private constructor. Moving the unique_ptr
    // leaves the controller at the same address, so the pointers captured above stay valid.
    return std::unique_ptr<ChatViewerFeature>(new ChatViewerFeature(std::move(viewer)));
}

void ChatViewerFeature::terminate() {
    m_viewer->keepFrameNow();
}

} // namespace Orv
