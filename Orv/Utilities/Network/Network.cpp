// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Network/Network.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Utilities/Network/NetworkProvider.h"
#include "Utilities/Network/OpenWiFiSettingsCommand.h"
#include "Utilities/Network/ToggleWiFiCommand.h"

namespace Orv {

// Joins the Wi-Fi rows to the commands they run: the provider's rows name both commands by id, so
// the two registrations belong together. All three objects keep a reference to `wifi`, which must
// outlive them.
void registerNetwork(ContributionRegistry& contributions, CommandRegistry& commands, Wifi& wifi) {
    contributions.registerProvider(std::make_shared<NetworkProvider>(wifi));
    commands.registerCommand(std::make_shared<ToggleWiFiCommand>(wifi));
    commands.registerCommand(std::make_shared<OpenWiFiSettingsCommand>(wifi));
}

} // namespace Orv
