// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class Wifi;

/// "orv.network.openWiFiSettings": opens the desktop's Wi-Fi settings.
/// Takes no argument. Main thread only.
class OpenWiFiSettingsCommand final : public Command {
public:
    /// Opens the settings of `wifi`, which must outlive the command.
    explicit OpenWiFiSettingsCommand(Wifi& wifi);

    /// "Open Wi-Fi Settings".
    QString title() const override;
    /// "Browse, connect, and enter passwords for Wi-Fi networks".
    std::optional<QString> subtitle() const override;
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    Wifi& m_wifi;
};

} // namespace Orv
