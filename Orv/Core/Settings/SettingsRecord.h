// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Keyboard/KeyCombo.h"
#include "Core/Settings/FocusSettings.h"
#include "Core/Settings/LauncherPanelPosition.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace Orv {

/// Everything the user can change, as stored in "settings.json". Plain value;
/// any thread. Equal when every field is (sets and maps by their contents).
struct SettingsRecord {
    /// The first-run onboarding window was finished or skipped.
    bool onboardingCompleted = false;
    /// Toggles the launcher panel: Space with Command and Shift (Ctrl+Shift+Space).
    KeyCombo launcherHotkey{49, KeyCombo::Command | KeyCombo::Shift};
    /// Opens the panel in the mode the application binds to it: Space with
    /// Option and Shift (Alt+Shift+Space). Named as its stored key.
    KeyCombo claudeHotkey{49, KeyCombo::Option | KeyCombo::Shift};
    /// Toggles focus mode: F with Control and Option (Super+Alt+F).
    KeyCombo focusHotkey{3, KeyCombo::Control | KeyCombo::Option};
    /// Type-anywhere snippet expansion is on.
    bool snippetExpansionEnabled = false;
    /// Remembered panel origin per screen key (the keys are the panel controller's).
    QHash<QString, LauncherPanelPosition> launcherPanelPositions;
    /// Placeholder hints the user has already followed.
    QSet<QString> completedPlaceholderHintIDs;
    /// The user changed the open-at-login switch of the onboarding window.
    bool launchAtLoginPrompted = false;
    /// The focus mode's settings.
    FocusSettings focus;
    /// Search providers switched off; they take no part in root searches.
    QSet<QString> disabledProviderIDs;
    /// The launcher theme's id; an id naming no theme shows the system theme.
    QString launcherThemeID = QStringLiteral("system");

    /// The record of a new installation.
    static const SettingsRecord& defaults();

    friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;
};

} // namespace Orv
