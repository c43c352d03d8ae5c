// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/UITestSettings.h"

#include "Core/Settings/SettingsStore.h"

namespace Orv {

void UITestSettings::apply(SettingsRecord& record) {
    const SettingsRecord& defaults = SettingsRecord::defaults();
    record.onboardingCompleted = true;
    record.launcherHotkey = defaults.launcherHotkey;
    record.claudeHotkey = defaults.claudeHotkey;
    record.focusHotkey = defaults.focusHotkey;
    record.snippetExpansionEnabled = false;
    record.launcherPanelPositions.clear();
    record.completedPlaceholderHintIDs.clear();
    record.launchAtLoginPrompted = true;
    // Every focus field, the target included, goes back to a new install's.
    record.focus = FocusSettings::defaults();
}

bool UITestSettings::reset(SettingsStore& store) {
    return store.updateRecord(&UITestSettings::apply);
}

} // namespace Orv
