// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Views/AgentModeViewsInstall.h"

#include "Conversation/ConversationServices.h"
#include "Core/Search/ContributionRegistry.h"

namespace Orv {

using namespace Qt::StringLiterals;

void installAgentModeViews(ContributionRegistry& contributions, Clipboard& clipboard,
                           Clock& clock) {
    // The conversation rows copy and time their feedback through these.
    contributions.registerEngineSetup(u"AgentMode"_s, [&clipboard, &clock](QQmlEngine& engine) {
        ConversationServices::install(engine, clipboard, clock);
    });
}

} // namespace Orv
