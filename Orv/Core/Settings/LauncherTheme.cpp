// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Settings/LauncherTheme.h"

namespace Orv {

namespace {

// The desktop has no named system colours; these are the usual sRGB values of
// gray, indigo, green and orange, so themes look alike everywhere.
constexpr ThemeColor systemGray = ThemeColor::fromRgb8(142, 142, 147);
constexpr ThemeColor systemIndigo = ThemeColor::fromRgb8(88, 86, 214);
constexpr ThemeColor systemGreen = ThemeColor::fromRgb8(52, 199, 89);
constexpr ThemeColor systemOrange = ThemeColor::fromRgb8(255, 149, 0);

LauncherTheme makeTheme(const char16_t* id, const char16_t* name,
                        std::optional<ColorScheme> appearance, std::optional<ThemeColor> wash,
                        double washOpacity, ThemeColor swatch) {
    return {
        QString::fromUtf16(id), QString::fromUtf16(name), appearance, wash, washOpacity, swatch};
}

} // namespace

const QList<LauncherTheme>& LauncherTheme::all() {
    using enum ColorScheme;
    static const QList<LauncherTheme> themes{
        makeTheme(u"system", u"System", std::nullopt, std::nullopt, 0, systemGray),
        makeTheme(u"light", u"Light", Light, std::nullopt, 0, ThemeColor::gray(0.92)),
        makeTheme(u"dark", u"Dark", Dark, std::nullopt, 0, ThemeColor::gray(0.16)),
        makeTheme(u"midnight", u"Midnight", Dark, systemIndigo, 0.16, systemIndigo),
        makeTheme(u"forest", u"Forest", Dark, systemGreen, 0.12, systemGreen),
        makeTheme(u"sand", u"Sand", Light, systemOrange, 0.1, systemOrange),
    };
    return themes;
}

ColorScheme LauncherTheme::colorScheme(std::optional<ColorScheme> desktopPreference,
                                       ColorScheme paletteScheme) const {
    return appearance.value_or(desktopPreference.value_or(paletteScheme));
}

const LauncherTheme& themeForID(QStringView id) {
    const QList<LauncherTheme>& themes = LauncherTheme::all();
    for (const LauncherTheme& theme : themes) {
        if (theme.id == id)
            return theme;
    }
    return themes.first();
}

} // namespace Orv
