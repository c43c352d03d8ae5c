// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/AgentModeInstall.h"

#include "AgentMode/AgentProvider.h"
#include "AgentMode/Commands/CloseTabCommand.h"
#include "AgentMode/Commands/CopyTranscriptCommand.h"
#include "AgentMode/Commands/DeleteSessionCommand.h"
#include "AgentMode/Commands/LoadMoreHistoryCommand.h"
#include "AgentMode/Commands/NewSessionCommand.h"
#include "AgentMode/Commands/NextTabCommand.h"
#include "AgentMode/Commands/OpenAgentFileCommand.h"
#include "AgentMode/Commands/OpenSessionCommand.h"
#include "AgentMode/Commands/PreviousTabCommand.h"
#include "AgentMode/Commands/SendPromptCommand.h"
#include "AgentMode/Commands/SetAgentModelCommand.h"
#include "AgentMode/Commands/ToggleHistoryCommand.h"
#include "Agents/AgentServices.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Launcher/ModeChrome.h"
#include "Core/Matching/CodePointOrder.h"
#include "Core/Search/ContributionRegistry.h"
#include "ViewKit/LauncherKitRows.h"

#include <QHash>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Orv {

// Wires the agent feature into the launcher and settles which agents it offers. installAgentMode
// builds one shared provider from the merged agent list, then registers it, its hints, its chrome,
// its commands and its result views, so what the user types reaches the provider and its rows come
// back through the views. The merge keeps one agent per id, and a later one overwrites the earlier
// one's slot. claudeLauncherMode is asked afterwards, with the finished provider, for the mode to
// open.
QList<Agent> launcherAgents(const QList<Agent>& discovered) {
    QList<Agent> merged;
    QHash<QString, qsizetype> indexByID;
    const auto add = [&](const Agent& agent) {
        const auto found = indexByID.constFind(agent.id);
        // The replacement keeps the old slot rather than moving to the end. After the sort this
        // shows only between agents of equal display name, which stay in slot order.
        if (found != indexByID.cend()) {
            merged[*found] = agent;
            return;
        }
        // The size before the append is the index the new agent is about to get, so this line must
        // come first. The indexes hold only until the sort below, and nothing reads them after it.
        indexByID.insert(agent.id, merged.size());
        merged.append(agent);
    };
    add(Agent::codex());
    add(Agent::grok());
    for (const Agent& agent : discovered)
        add(agent);
    std::stable_sort(merged.begin(), merged.end(), [](const Agent& a, const Agent& b) {
        return precedesByCodePoint(a.displayName, b.displayName);
    });
    return merged;
}

LauncherMode claudeLauncherMode(const AgentProvider& provider) {
    // The lookup goes by the agent's tool name, not its id, which a definition may set
    // differently. The id of the agent found then leads to its mode, returned as a copy.
    if (const std::optional<Agent> claude = provider.agent(u"orv-claude"_s)) {
        if (const LauncherMode* mode = provider.modeForAgent(claude->id))
            return *mode;
    }
    return provider.agentsListMode();
}

std::shared_ptr<AgentProvider> installAgentMode(ContributionRegistry& contributions,
                                                CommandRegistry& commands, AgentServices& agents,
                                                AgentModeServices services) {
    // The provider keeps references to the session index, the clock and the reaper, not copies,
    // which is why they have to outlive it.
    auto provider = std::make_shared<AgentProvider>(
        launcherAgents(agents.agents), *agents.sessionIndex, services.clock, services.reaper);
    contributions.registerProvider(
        provider, ProviderPlacement{/*tier=*/2, std::nullopt, ProviderAnswers::FromMemory});
    // Both hints carry the provider's id, so the provider has to exist before they are registered.
    contributions.registerPlaceholderHint({{u"agents"_s, u"agents + Tab"_s}, 30, provider->id()});
    contributions.registerPlaceholderHint(
        {{u"claude"_s, u"claude + Tab"_s}, 40, provider->id(), u"orv.agent.orv-claude"_s});
    // The tabs follow the model's mode, and the commands search again.
    contributions.whenSearchModelAttached(
        [provider](SearchModel& model) { provider->setSearchModel(&model); });
    // The prompt's caret, the arrows and the tab bar of every mode it owns;
    // the chrome lives as long as the provider.
    contributions.registerModeChrome(provider->id(),
                                     std::shared_ptr<ModeChrome>(provider, &provider->chrome()));

    commands.registerCommand(std::make_shared<SendPromptCommand>(provider));
    commands.registerCommand(std::make_shared<SetAgentModelCommand>(provider));
    commands.registerCommand(std::make_shared<ToggleHistoryCommand>(provider));
    commands.registerCommand(std::make_shared<NewSessionCommand>(provider));
    commands.registerCommand(std::make_shared<NextTabCommand>(provider));
    commands.registerCommand(std::make_shared<PreviousTabCommand>(provider));
    commands.registerCommand(std::make_shared<CloseTabCommand>(provider));
    commands.registerCommand(std::make_shared<OpenSessionCommand>(provider));
    commands.registerCommand(std::make_shared<LoadMoreHistoryCommand>(provider));
    commands.registerCommand(std::make_shared<CopyTranscriptCommand>(provider, services.clipboard));
    commands.registerCommand(std::make_shared<DeleteSessionCommand>(provider));
    // This command gets the application launcher alone, as it needs none of the provider's state;
    // the others above share the one provider and so act on the same tabs.
    commands.registerCommand(std::make_shared<OpenAgentFileCommand>(services.launcher));

    // Each view draws only the results of the key it is registered under,
    // and nothing for any other.
    contributions.registerRenderer(u"agentTimeline"_s,
                                   QUrl(u"qrc:/qt/qml/Orv/AgentMode/AgentTimelineView.qml"_s));
    contributions.registerRenderer(u"agentModeEntry"_s, LauncherKitRows::modeEntry());
    contributions.registerRenderer(u"agentSessionRow"_s,
                                   QUrl(u"qrc:/qt/qml/Orv/AgentMode/AgentSessionRow.qml"_s));
    return provider;
}

} // namespace Orv
