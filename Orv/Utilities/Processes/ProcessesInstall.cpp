// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Processes/ProcessesInstall.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Utilities/Processes/ForceTerminateProcessCommand.h"
#include "Utilities/Processes/ProcessesProvider.h"
#include "Utilities/Processes/TerminateProcessCommand.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Wires the process rows to the commands that end them: the provider lists what `apps` holds, and
// both commands act through that same object, kept by reference.
void installProcesses(ContributionRegistry& contributions, CommandRegistry& commands,
                      RunningApps& apps, qint64 ownPid) {
    // The placement goes in with the provider: tier 4, switch position 80, and answers declared as
    // coming from memory, which holds because a search filters the snapshot in `apps`.
    contributions.registerProvider(
        std::make_shared<ProcessesProvider>(apps, qint32(ownPid)),
        ProviderPlacement{/*tier=*/4,
                          ProviderSwitch{u"Quit / Kill Apps"_s, u"Force-quit running apps"_s,
                                         u"xmark.octagon"_s, /*position=*/80},
                          ProviderAnswers::FromMemory});
    commands.registerCommand(std::make_shared<TerminateProcessCommand>(apps));
    commands.registerCommand(std::make_shared<ForceTerminateProcessCommand>(apps));
}

} // namespace Orv
