// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/ViewAppearance.h"

#include "Core/Settings/SettingsStore.h"
#include "ViewKit/LauncherPalette.h"

namespace Orv {

// Carries the launcher theme from the settings to the palettes of the QML engines. `prepareEngine`
// sets a palette up and remembers it weakly; each later `recordChanged` makes `applyTheme` go over
// the remembered ones.
ViewAppearance::ViewAppearance(SettingsStore& settings, ColorSchemePreference& preference,
                               QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_preference(preference) {
    connect(&m_settings, &SettingsStore::recordChanged, this, &ViewAppearance::applyTheme);
}

void ViewAppearance::prepareEngine(QQmlEngine& engine) {
    LauncherPalette* palette = LauncherPalette::of(engine);
    if (!palette)
        return;
    palette->setColorSchemePreference(&m_preference);
    // Set directly, since the signal reports only later changes.
    palette->setThemeID(m_settings.record().launcherThemeID);
    // Engines go with their windows: forget the palettes gone with them.
    m_palettes.removeAll(nullptr);
    m_palettes.append(palette);
}

void ViewAppearance::applyTheme() {
    const QString& themeID = m_settings.record().launcherThemeID;
    for (const QPointer<LauncherPalette>& palette : std::as_const(m_palettes)) {
        // A palette destroyed since the last `prepareEngine` is still listed, as null.
        if (palette)
            palette->setThemeID(themeID);
    }
}

} // namespace Orv
