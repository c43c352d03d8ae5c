// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class Wifi;

/// "orv.network.toggleWiFi": switches the Wi-Fi radio to the opposite of
/// its state. Without a Wi-Fi device, without NetworkManager, or when the
/// system refuses, nothing changes and the user is told ("Couldn't turn
/// Wi-Fi on"). Takes no argument. Main thread only.
class ToggleWiFiCommand final : public Command {
public:
    /// Switches `wifi`, which must outlive the command.
    explicit ToggleWiFiCommand(Wifi& wifi);

    /// "Toggle Wi-Fi".
    QString title() const override;
    /// "Turn the Wi-Fi radio on or off".
    std::optional<QString> subtitle() const override;
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
    QCoro::Task<std::optional<QString>>
    performReportingFailure(std::optional<AnyCommandArgument> argument) override;

private:
    Wifi& m_wifi;
};

} // namespace Orv
