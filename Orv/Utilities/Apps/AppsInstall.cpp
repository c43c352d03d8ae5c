// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/AppsInstall.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Utilities/Apps/ActivateRunningAppCommand.h"
#include "Utilities/Apps/AppSearchProvider.h"
#include "Utilities/Apps/LaunchInstalledAppCommand.h"

namespace Orv {

// Connects the search provider and the two commands its rows invoke to one set of services. Rows
// name their command by id, so both commands have to be registered for running and installed rows
// to work.
void installApps(ContributionRegistry& contributions, CommandRegistry& commands,
                 const AppSearchServices& services) {
    // `services` itself may be a temporary: its members are passed on, not the struct.
    contributions.registerProvider(
        std::make_shared<AppSearchProvider>(services.cache, services.apps, services.clock),
        ProviderPlacement{/*tier=*/0});
    commands.registerCommand(std::make_shared<ActivateRunningAppCommand>(
        services.apps, services.windows, services.eventTime, services.clock));
    commands.registerCommand(
        std::make_shared<LaunchInstalledAppCommand>(services.launcher, services.eventTime));
}

} // namespace Orv
