// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Keyboard/KeyCombo.h"
#include "Core/Settings/SettingsRecord.h"
#include "Settings/SettingsServices.h"

#include <QString>

namespace Orv {

class SettingsStore;

/// How a view changes one global hot key: the new combination is stored in
/// the settings (saved only when the record changes), then the application
/// binds it again, then the outcome becomes the row's note. A refusal rolls
/// nothing back: the settings keep the new combination.
///
/// One per hot-key row (the Hotkeys pane's, the onboarding's). Main thread
/// only; the callback runs synchronously.
class HotkeyChangeFlow {
public:
    /// The note of a combination another of Orv's hot keys holds.
    static constexpr QLatin1String alreadyInUseNote{"Already in use"};
    /// The Hotkeys pane's note of any other refusal.
    static constexpr QLatin1String couldNotRegisterNote{"Couldn't register"};
    /// The onboarding's note of any other refusal.
    static constexpr QLatin1String couldNotBindNote{"Couldn't bind"};

    /// The flow of the hot key kept in `setting` of `store`'s record, bound
    /// by `bind`, with `failureNote` for refusals other than a combination
    /// already in use. `store` must outlive the flow.
    HotkeyChangeFlow(SettingsStore& store, KeyCombo SettingsRecord::*setting,
                     SettingsCallbacks::ComboChange bind, QString failureNote);

    /// Stores `combo`, binds it and answers the row's note: empty on
    /// success, else `alreadyInUseNote` or the failure note.
    QString change(const KeyCombo& combo) const;

    /// `change` with the hot key's default.
    QString reset() const { return change(defaultCombo()); }

    /// The stored combination.
    KeyCombo current() const;
    /// The hot key's default combination.
    KeyCombo defaultCombo() const;
    /// Whether the stored combination has the default's key and modifiers.
    bool isDefault() const;

private:
    SettingsStore& m_store;
    KeyCombo SettingsRecord::*m_setting;
    SettingsCallbacks::ComboChange m_bind;
    QString m_failureNote;
};

} // namespace Orv
