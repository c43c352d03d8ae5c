// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

/// The switch a provider offers in the Extensions pane, turning it off for
/// root searches (its id goes into `SettingsRecord::disabledProviderIDs`);
/// how the switch's row reads and where it sits. Plain value.
struct ProviderSwitch {
    /// The row's title.
    QString title;
    /// One line on what the provider does.
    QString detail;
    /// The row's symbol name.
    QString symbol;
    /// The row's place in the pane: smaller first; rows of equal position
    /// keep their registration order.
    int position = 0;

    friend bool operator==(const ProviderSwitch&, const ProviderSwitch&) = default;
};

} // namespace Orv
