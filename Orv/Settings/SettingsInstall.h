// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Settings/SettingsServices.h"

#include <memory>

namespace Orv {

class CommandRegistry;
class ContributionRegistry;
class SettingsProvider;

/// Installs the Settings mode, in this order: appends a `SettingsProvider`
/// (holding one `SettingsContext` over `services` and the switches and
/// settings panes the features place in `contributions`) to `contributions`
/// in tier 4, with the placeholder hint "settings + Tab", registers the
/// settings' own panes (General, Hotkeys, Extensions, Commands at 10 to 40,
/// Permissions at 70), registers "orv.settings.open" in `commands`, and
/// registers SettingsModeEntryRow.qml and SettingsPanelView.qml of the
/// Orv.Settings module as the renderers "orvSettingsEntry" and
/// "orvSettingsPanel". Returns the provider, whose `mode()` the main menu's
/// "Settings…" opens. Called once at start-up, after contacts and before the
/// agents. Main thread only.
std::shared_ptr<SettingsProvider> installSettings(ContributionRegistry& contributions,
                                                  CommandRegistry& commands,
                                                  SettingsServices services);

} // namespace Orv
