// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

        /// Field by field.
        friend bool operator==(const State&, const State&) = default;
    };

    virtual ~Wifi() = default;

    /// The state as last seen; never waits.
    virtual State state() const = 0;

    /// Asks to switch the radio on or off. Returns at once; a refusal (the
    /// user may not change it) is dropped, and the change, when it happens,
    /// shows in `state` later.
    virtual void setEnabled(bool enabled) = 0;

    /// Opens the desktop's own Wi-Fi settings; does not wait for them.
    virtual void openSettings() = 0;
};

} // namespace Orv
