// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

class SettingsStore;
struct SettingsRecord;

/// The fixed settings automated UI tests start from: onboarding done, the
/// default hot keys, no remembered panel positions or followed hints,
/// snippet expansion and focus mode off with the focus mode's default look.
/// The disabled providers and the theme are left as they are. Any thread for
/// `apply`; main thread for `reset`.
class UITestSettings {
public:
    /// Writes the test values into `record`.
    static void apply(SettingsRecord& record);

    /// Gives `store` the test values and saves them, unless it already holds
    /// them (then nothing is written). Returns whether the record changed.
    static bool reset(SettingsStore& store);
};

} // namespace Orv
