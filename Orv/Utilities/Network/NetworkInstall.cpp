// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Network/NetworkInstall.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Utilities/Network/NetworkProvider.h"
#include "Utilities/Network/OpenWiFiSettingsCommand.h"
#include "Utilities/Network/ToggleWiFiCommand.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Registers the Wi-Fi provider with its place in the search and its user-facing switch, then the
// two commands its rows name by id. `FromMemory` fits because `NetworkProvider::search` reads the
// state `wifi` holds and awaits nothing; a search that came to wait on the system would need
// another value.
void installNetwork(ContributionRegistry& contributions, CommandRegistry& commands, Wifi& wifi) {
    contributions.registerProvider(
        std::make_shared<NetworkProvider>(wifi),
        ProviderPlacement{/*tier=*/3,
                          ProviderSwitch{u"Network"_s, u"Wi-Fi toggle & settings"_s, u"wifi"_s,
                                         /*position=*/90},
                          ProviderAnswers::FromMemory});
    commands.registerCommand(std::make_shared<ToggleWiFiCommand>(wifi));
    commands.registerCommand(std::make_shared<OpenWiFiSettingsCommand>(wifi));
}

} // namespace Orv
