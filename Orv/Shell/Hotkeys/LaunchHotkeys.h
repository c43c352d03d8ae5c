// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Keyboard/KeyCombo.h"
#include "Core/Settings/SettingsRecord.h"
#include "Shell/Hotkeys/HotkeyEventHandler.h"
#include "Shell/Hotkeys/HotkeyManager.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace Orv {

class SettingsStore;

/// The program's global hot keys as the settings configure them. Each
/// feature with a hot key adds one binding (its owner id, the name its log
/// lines use, the settings field holding its combination and its action);
/// the launch registers them all at once, and the settings rebind one,
/// through what `add` handed out for it, when the user records another
/// combination. Refusals are logged as "orv: NAME hotkey registration
/// failed: REASON".
///
/// Main thread only; `manager` and `settings` must outlive this object.
class LaunchHotkeys final : public QObject {
    Q_OBJECT

public:
    /// One global hot key of the program.
    struct Binding {
        /// The owner id the hot-key manager keeps the binding under.
        QString ownerID;
        /// What the log calls it ("launcher").
        QString name;
        /// The settings field holding its combination.
        KeyCombo SettingsRecord::*field = nullptr;
        /// What a press runs.
        HotkeyEventHandler::Action action;
    };

    /// Binds `combo` to the action of one binding, replacing its binding. A
    /// refusal is returned unchanged, not logged, and nothing falls back.
    using Rebind =
        std::function<std::optional<HotkeyManager::HotkeyManagerError>(const KeyCombo& combo)>;

    /// Logs a binding `manager` could not take again after a recording, as a
    /// refusal at launch is logged.
    LaunchHotkeys(HotkeyManager& manager, const SettingsStore& settings);
    ~LaunchHotkeys() override;

    /// Adds `binding`; registers nothing yet. Returns the rebinding of this
    /// one hot key (the only way to rebind it, so no owner it never added can
    /// be asked for), which does nothing and reports no error once this
    /// object is gone.
    [[nodiscard]] Rebind add(Binding binding);

    /// Registers every binding added, with the combination the settings
    /// hold. A refused combination is logged and the binding falls back to
    /// the default combination (the settings keep the user's choice); a
    /// refused default leaves the action without a key until the settings
    /// bind one.
    void registerAll();

private:
    const Binding* binding(const QString& ownerID) const;
    QString failureLogPrefix(const QString& ownerID) const;

    HotkeyManager& m_manager;
    const SettingsStore& m_settings;
    QList<Binding> m_bindings;
};

} // namespace Orv
