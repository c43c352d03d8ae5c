// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Network/ToggleWiFiCommand.h"

#include "Platform/Wifi.h"

namespace Orv {

// Flips the Wi-Fi radio. `performReportingFailure` does the work and returns a message on failure
// or none on success; `perform` awaits it and drops the message.
ToggleWiFiCommand::ToggleWiFiCommand(Wifi& wifi)
    : Command("orv.network.toggleWiFi")
    , m_wifi(wifi) {}

QString ToggleWiFiCommand::title() const {
    return QStringLiteral("Toggle Wi-Fi");
}

std::optional<QString> ToggleWiFiCommand::subtitle() const {
    return QStringLiteral("Turn the Wi-Fi radio on or off");
}

QCoro::Task<> ToggleWiFiCommand::perform(std::optional<AnyCommandArgument> argument) {
    QCoro::Task<std::optional<QString>> running = performReportingFailure(std::move(argument));
    co_await running;
}

QCoro::Task<std::optional<QString>>
ToggleWiFiCommand::performReportingFailure(std::optional<AnyCommandArgument>) {
    const Wifi::State state = m_wifi.state();
    // Worded before switching, from the same snapshot that sets the target: enabled with a device
    // means "off" was tried. An enabled flag without a device counts as off.
    const QString couldNotSwitch = state.hasDevice && state.enabled
                                       ? QStringLiteral("Couldn't turn Wi-Fi off")
                                       : QStringLiteral("Couldn't turn Wi-Fi on");
    if (!state.controllable || !state.hasDevice)
        co_return couldNotSwitch;
    // Awaited, because only the answer tells whether the request was taken.
    QCoro::Task<bool> switching = m_wifi.setEnabled(!state.enabled);
    const bool taken = co_await switching;
    if (!taken)
        co_return couldNotSwitch;
    co_return std::nullopt;
}

} // namespace Orv
