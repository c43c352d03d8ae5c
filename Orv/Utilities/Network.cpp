// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Network.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Utilities/NetworkProvider.h"
#include "Utilities/OpenWiFiSettingsCommand.h"
#include "Utilities/ToggleWiFiCommand.h"

namespace Orv {

// Registers one search provider and then two commands, all built over the same `wifi`. The shared
// pointers are handed straight to the registries and none is kept here, so nothing can be
// unregistered through this function.
void registerNetwork(ContributionRegistry& contributions, CommandRegistry& commands, Wifi& wifi) {
    contributions.registerProvider(std::make_shared<NetworkProvider>(wifi));
    commands.registerCommand(std::make_shared<ToggleWiFiCommand>(wifi));
    commands.registerCommand(std::make_shared<OpenWiFiSettingsCommand>(wifi));
}

} // namespace Orv
