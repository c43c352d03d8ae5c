// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Network/ToggleWiFiCommand.h"

#include "Platform/Wifi.h"

namespace Orv {

ToggleWiFiCommand::ToggleWiFiCommand(Wifi& wifi)
    : Command("orv.network.toggleWiFi")
    , m_wifi(wifi) {}

QString ToggleWiFiCommand::title() const {
    return QStringLiteral("Toggle Wi-Fi");
}

std::optional<QString> ToggleWiFiCommand::subtitle() const {
    return QStringLiteral("Turn the airport radio on or off");
}

QCoro::Task<> ToggleWiFiCommand::perform(std::optional<AnyCommandArgument>) {
    const Wifi::State state = m_wifi.state();
    if (state.hasDevice)
        m_wifi.setEnabled(!state.enabled);
    co_return;
}

} // namespace Orv
