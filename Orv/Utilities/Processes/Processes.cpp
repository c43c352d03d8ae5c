// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Processes/Processes.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Utilities/Processes/ForceTerminateProcessCommand.h"
#include "Utilities/Processes/ProcessesProvider.h"
#include "Utilities/Processes/TerminateProcessCommand.h"

namespace Orv {

// Puts one provider and two commands on the same `apps`, so rows are listed from the object that
// later acts on them; it must outlive all three.
void registerProcesses(ContributionRegistry& contributions, CommandRegistry& commands,
                       RunningApps& apps, qint64 ownPid) {
    // The pid is narrowed to 32 bits, the width the provider compares with `RunningApp::pid`.
    contributions.registerProvider(std::make_shared<ProcessesProvider>(apps, qint32(ownPid)));
    commands.registerCommand(std::make_shared<TerminateProcessCommand>(apps));
    commands.registerCommand(std::make_shared<ForceTerminateProcessCommand>(apps));
}

} // namespace Orv
