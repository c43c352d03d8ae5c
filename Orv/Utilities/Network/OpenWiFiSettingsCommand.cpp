// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Network/OpenWiFiSettingsCommand.h"

#include "Platform/Wifi.h"

namespace Orv {

// Asks the Wi-Fi service to open its settings and finishes at once, ignoring any argument and
// reporting nothing back.
OpenWiFiSettingsCommand::OpenWiFiSettingsCommand(Wifi& wifi)
    : Command("orv.network.openWiFiSettings")
    , m_wifi(wifi) {}

QString OpenWiFiSettingsCommand::title() const {
    return QStringLiteral("Open Wi-Fi Settings");
}

std::optional<QString> OpenWiFiSettingsCommand::subtitle() const {
    return QStringLiteral("Browse, connect, and enter passwords for Wi-Fi networks");
}

QCoro::Task<> OpenWiFiSettingsCommand::perform(std::optional<AnyCommandArgument>) {
    m_wifi.openSettings();
    // Nothing is awaited above, so this statement alone makes the function a coroutine that can
    // return a task.
    co_return;
}

} // namespace Orv
