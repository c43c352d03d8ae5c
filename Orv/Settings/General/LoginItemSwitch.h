// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace Orv {

class LoginItemService;

/// An "open at login" switch over the login item: it shows on only while
/// the item reads back enabled, never the state asked for. Shared by the
/// General pane and the onboarding's done step. Main thread only.
class LoginItemSwitch {
public:
    /// A switch over `item` (none: always off), which must outlive it; reads
    /// the item's state now.
    explicit LoginItemSwitch(LoginItemService* item);

    /// What the switch shows.
    bool isOn() const { return m_on; }
    /// Reads the item's state again.
    void refresh();
    /// Registers (`on`) or unregisters the item, then reads its state back.
    /// None on success, else the service's reason.
    std::optional<QString> set(bool on);

private:
    LoginItemService* m_item;
    bool m_on = false;
};

} // namespace Orv
