// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace Orv {

/// The machine's Wi-Fi: whether it has a Wi-Fi device, whether the radio is
/// on and the name of the network it is connected to, switching the radio,
/// and the desktop's Wi-Fi settings.
///
/// `state` answers from what the implementation already knows and never
/// waits on the system; the implementation follows the system's changes by
/// itself. Main thread only.
class Wifi {
public:
    /// What is known of the Wi-Fi now.
    struct State {
        /// Whether there is a Wi-Fi device; without one the Wi-Fi is off.
        bool hasDevice = false;
        /// Whether the Wi-Fi radio is switched on.
        bool enabled = false;
        /// The SSID of the network the device is associated with, when the
        /// radio is on and it is associated.
        std::optional<QString> ssid;
        /// Whether the service that switches the Wi-Fi can be asked (on
        /// Linux, NetworkManager is running); true until it is known not to
        /// be.
        bool controllable = true;

        /// Field by field.
        friend bool operator==(const State&, const State&) = default;
    };

    virtual ~Wifi() = default;

    /// The state as last seen; never waits.
    virtual State state() const = 0;

    /// Asks to switch the radio on or off, and answers whether the system
    /// took the request: false when it refused it (the user may not change
    /// it) or could not be asked. The change, when it happens, shows in
    /// `state` later.
    virtual QCoro::Task<bool> setEnabled(bool enabled) = 0;

    /// Opens the desktop's own Wi-Fi settings; does not wait for them.
    virtual void openSettings() = 0;
};

} // namespace Orv
