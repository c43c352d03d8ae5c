// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

class CommandRegistry;
class ContributionRegistry;
class Wifi;

/// Installs the network feature: the "orv.network" provider into
/// `contributions`, then "orv.network.toggleWiFi" and
/// "orv.network.openWiFiSettings" into `commands`. `wifi` must outlive them.
/// Main thread.
void installNetwork(ContributionRegistry& contributions, CommandRegistry& commands, Wifi& wifi);

} // namespace Orv
