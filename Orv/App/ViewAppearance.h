// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QQmlEngine;

namespace Orv {

class ColorSchemePreference;
class LauncherPalette;
class SettingsStore;

/// Keeps the palette of every QML engine Orv shows views in on the user's
/// launcher theme and the desktop's colour-scheme preference: each palette
/// gets them when its engine is readied and the theme again whenever the
/// settings change it. Main thread only.
class ViewAppearance final : public QObject {
    Q_OBJECT

public:
    /// Follows `settings` and `preference`, which must outlive every engine
    /// readied here.
    ViewAppearance(SettingsStore& settings, ColorSchemePreference& preference,
                   QObject* parent = nullptr);

    /// Puts `engine`'s palette on the theme and the preference from now on.
    /// Call before the engine loads its first view.
    void prepareEngine(QQmlEngine& engine);

private:
    void applyTheme();

    SettingsStore& m_settings;
    ColorSchemePreference& m_preference;
    QList<QPointer<LauncherPalette>> m_palettes;
};

} // namespace Orv
