// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Settings/ColorScheme.h"
#include "Core/Settings/ThemeColor.h"

#include <QList>
#include <QString>

#include <optional>

namespace Orv {

/// One look of the launcher panel: the colour scheme it forces, an optional
/// colour wash over the panel and its swatch in the theme picker. The six
/// themes are fixed; the settings store the chosen one by `id`. Plain value;
/// any thread.
struct LauncherTheme {
    /// Stable identifier, stored in the settings.
    QString id;
    /// Name shown in the theme picker.
    QString name;
    /// The scheme the panel is forced to; none follows the desktop.
    std::optional<ColorScheme> appearance;
    /// Colour laid over the panel's background; none means no wash.
    std::optional<ThemeColor> wash;
    /// Opacity at which the wash is painted.
    double washOpacity = 0;
    /// Colour of the theme's dot in the picker.
    ThemeColor swatch;

    /// System, Light, Dark, Midnight, Forest and Sand, in picker order.
    static const QList<LauncherTheme>& all();

    /// The scheme the panel's views draw with: the forced `appearance`, else
    /// the desktop's published `desktopPreference`, else `paletteScheme`, the
    /// lightness of the application's current palette.
    ColorScheme colorScheme(std::optional<ColorScheme> desktopPreference,
                            ColorScheme paletteScheme) const;

    friend bool operator==(const LauncherTheme&, const LauncherTheme&) = default;
};

/// The theme whose id is exactly `id` (case-sensitive); the system theme for
/// any other id, the empty one included.
const LauncherTheme& themeForID(QStringView id);

} // namespace Orv
