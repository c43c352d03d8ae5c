// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Settings/LauncherTheme.h"

#include "Core/Settings/SystemColor.h"

namespace Orv {

namespace {

// `fromUtf16` gets no length, so both strings must end in a zero character, as u"" literals do.
LauncherTheme makeTheme(const char16_t* id, const char16_t* name,
                        std::optional<ColorScheme> appearance, std::optional<ThemeColor> wash,
                        double washOpacity, ThemeColor swatch) {
    return {
        QString::fromUtf16(id), QString::fromUtf16(name), appearance, wash, washOpacity, swatch};
}

} // namespace

const QList<LauncherTheme>& LauncherTheme::all() {
    using enum ColorScheme;
    const ThemeColor gray = systemColor(TileTint::Gray);
    const ThemeColor indigo = systemColor(TileTint::Indigo);
    const ThemeColor green = systemColor(TileTint::Green);
    const ThemeColor orange = systemColor(TileTint::Orange);
    // Built once, on the first call, so references into the list stay valid afterwards. "system"
    // must remain first, because `themeForID` falls back to the first entry.
    static const QList<LauncherTheme> themes{
        makeTheme(u"system", u"System", std::nullopt, std::nullopt, 0, gray),
        makeTheme(u"light", u"Light", Light, std::nullopt, 0, ThemeColor::gray(0.92)),
        makeTheme(u"dark", u"Dark", Dark, std::nullopt, 0, ThemeColor::gray(0.16)),
        makeTheme(u"midnight", u"Midnight", Dark, indigo, 0.16, indigo),
        makeTheme(u"forest", u"Forest", Dark, green, 0.12, green),
        makeTheme(u"sand", u"Sand", Light, orange, 0.1, orange),
    };
    return themes;
}

// "midnight" gives Dark even when the desktop prefers Light. "system" forces nothing, so a Light
// preference gives Light over a dark palette, and the palette decides only when the desktop states
// no preference.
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
    // An id that names no theme, such as "Dark" with a capital, ends here, so the caller gets a
    // usable theme for whatever the settings hold.
    return themes.first();
}

} // namespace Orv
