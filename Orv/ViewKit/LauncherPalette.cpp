// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewKit/LauncherPalette.h"

#include "Core/Launcher/TileTint.h"
#include "Core/Settings/LauncherTheme.h"
#include "Core/Settings/SystemColor.h"
#include "Platform/ColorSchemePreference.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>

namespace Orv {

namespace {

// A colour that differs between the light and the dark scheme.
struct Dynamic {
    QColor light;
    QColor dark;
};

// Channels run from 0 to 255 and alpha from 0 to 1; dividing by 255.0f gives the fractions
// `fromRgbF` takes, so a green of 99 becomes about 0.39.
QColor rgba(int red, int green, int blue, double alpha = 1) {
    return QColor::fromRgbF(red / 255.0f, green / 255.0f, blue / 255.0f, float(alpha));
}

// The desktop's colours as Orv draws them: the base of the launcher's fills
// and strokes, and the levels of text.
const Dynamic selectedContent{rgba(0, 99, 225), rgba(0, 89, 209)};
const Dynamic controlBackground{rgba(255, 255, 255), rgba(30, 30, 30)};
// Already a quarter opaque, so strokes that scale it come out fainter than their factor:
// `chipStroke` multiplies 0.25 by 0.36 and ends at an alpha of 0.09.
const Dynamic separatorColor{rgba(0, 0, 0, 0.25), rgba(255, 255, 255, 0.25)};
const Dynamic accentColor{rgba(0, 122, 255), rgba(10, 132, 255)};
const Dynamic quaternaryFillColor{rgba(0, 0, 0, 0.05), rgba(255, 255, 255, 0.05)};
const Dynamic underPageColor{rgba(226, 226, 226), rgba(40, 40, 40)};
// Indexed by position, from `primaryText` (0) to `quaternaryText` (3), so the entries must stay in
// order of falling strength.
const Dynamic textLevels[] = {
    {rgba(0, 0, 0, 0.85), rgba(255, 255, 255, 0.85)},
    {rgba(0, 0, 0, 0.5), rgba(255, 255, 255, 0.55)},
    {rgba(0, 0, 0, 0.26), rgba(255, 255, 255, 0.25)},
    {rgba(0, 0, 0, 0.1), rgba(255, 255, 255, 0.1)},
};
// Read by index in the material getters; reordering the entries would change which material a view
// gets.
const Dynamic materials[] = {
    {rgba(246, 246, 246, 0.72), rgba(40, 40, 40, 0.72)}, // thin
    {rgba(236, 236, 236, 0.82), rgba(36, 36, 36, 0.82)}, // regular
    {rgba(230, 230, 230, 0.92), rgba(30, 30, 30, 0.92)}, // thick
    {rgba(240, 240, 240, 0.85), rgba(44, 44, 44, 0.85)}, // bar
};

QColor pick(ColorScheme scheme, const Dynamic& color) {
    return scheme == ColorScheme::Dark ? color.dark : color.light;
}

QColor withOpacity(QColor color, double opacity) {
    // Multiplies the alpha the colour already has instead of replacing it, so an opaque colour
    // ends at `opacity` itself and a half-opaque one at half of it.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor toColor(const ThemeColor& color) {
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue),
                            float(color.alpha));
}

ColorScheme applicationPaletteScheme() {
    // Lightness runs from 0 to 255 and 128 splits it in the middle: a window colour of rgb(40, 40,
    // 40) counts as dark, rgb(236, 236, 236) as light.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128
               ? ColorScheme::Dark
               : ColorScheme::Light;
}

// The colour roles of QQuickPalette, by their property names.
struct PaletteRole {
    const char* property;
    QPalette::ColorRole role;
};
// Each name goes to `setProperty` in `applyToWindows`, paired with the role read from
// `controlsPalette`. A role set there reaches the windows only if it is listed here as well.
constexpr PaletteRole paletteRoles[] = {
    {"window", QPalette::Window},
    {"windowText", QPalette::WindowText},
    {"base", QPalette::Base},
    {"alternateBase", QPalette::AlternateBase},
    {"text", QPalette::Text},
    {"button", QPalette::Button},
    {"buttonText", QPalette::ButtonText},
    {"brightText", QPalette::BrightText},
    {"highlight", QPalette::Highlight},
    {"highlightedText", QPalette::HighlightedText},
    {"placeholderText", QPalette::PlaceholderText},
    {"toolTipBase", QPalette::ToolTipBase},
    {"toolTipText", QPalette::ToolTipText},
    {"light", QPalette::Light},
    {"midlight", QPalette::Midlight},
    {"mid", QPalette::Mid},
    {"dark", QPalette::Dark},
    {"shadow", QPalette::Shadow},
    {"link", QPalette::Link},
};

} // namespace

LauncherPalette::LauncherPalette(QObject* parent)
    : QObject(parent) {
    // The application object must exist by now. A filter on it sees the events of every object in
    // the main thread, hence the check of `watched` in `eventFilter`.
    QCoreApplication::instance()->installEventFilter(this);
    update();
}

bool LauncherPalette::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() &&
        event->type() == QEvent::ApplicationPaletteChange)
        update();
    // The base returns false, so the event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

LauncherPalette* LauncherPalette::of(QQmlEngine& engine) {
    // One palette per engine, kept as its child and handed to QML through
    // `create`: C++ callers need it before any view has imported the module
    // (when the engine has no singleton type to ask for yet), and the views
    // must draw with that same instance.
    if (auto* palette = engine.findChild<LauncherPalette*>(QString(), Qt::FindDirectChildrenOnly))
        return palette;
    // Being the engine's direct child is what lets the next `of` find this instance, and it ties
    // the palette's lifetime to the engine.
    auto* palette = new LauncherPalette(&engine);
    // Keeps the JavaScript garbage collector from deleting an object that C++ callers hold too.
    QJSEngine::setObjectOwnership(palette, QJSEngine::CppOwnership);
    return palette;
}

LauncherPalette* LauncherPalette::create(QQmlEngine* engine, QJSEngine*) {
    return of(*engine);
}

LauncherPalette::~LauncherPalette() {
    if (m_preference)
        m_preference->setChangeHandler(this, {});
}

void LauncherPalette::setColorSchemePreference(ColorSchemePreference* preference) {
    // The handler is registered under `this`, so the old preference has to be told to drop it
    // before the pointer is replaced; afterwards nothing here could reach it.
    if (m_preference)
        m_preference->setChangeHandler(this, {});
    m_preference = preference;
    if (m_preference) {
        // The weak pointer turns a call that arrives after the palette is gone into a no-op.
        m_preference->setChangeHandler(this, [self = QPointer(this)] {
            if (self)
                self->update();
        });
    }
    // Needed for null as well: without a preference the scheme may fall back to another one.
    update();
}

void LauncherPalette::setThemeID(const QString& id) {
    if (id == m_themeID)
        return;
    m_themeID = id;
    update();
    Q_EMIT changed(); // the wash may change with the scheme unchanged
}

// Works out the scheme from the theme, the desktop preference and the application palette, and is
// the one place that assigns `m_scheme`. The constructor, the event filter, the preference's
// handler and both setters end up here, so a new input to the scheme must call it too.
void LauncherPalette::update() {
    const std::optional<ColorScheme> desktop =
        m_preference ? m_preference->preferredColorScheme() : std::nullopt;
    const ColorScheme scheme =
        themeForID(m_themeID).colorScheme(desktop, applicationPaletteScheme());
    // Stops palette events that leave the scheme as it was from restyling the windows and
    // re-evaluating every bound colour.
    if (scheme == m_scheme)
        return;
    // Stored first because `applyToWindows` builds its palette from `m_scheme`; the windows are
    // restyled before `changed` tells the views.
    m_scheme = scheme;
    applyToWindows();
    Q_EMIT changed();
}

QColor LauncherPalette::selectionFill() const {
    return withOpacity(pick(m_scheme, selectedContent), 0.18);
}
QColor LauncherPalette::selectionStroke() const {
    return withOpacity(pick(m_scheme, selectedContent), 0.46);
}
QColor LauncherPalette::chipFill() const {
    return withOpacity(pick(m_scheme, controlBackground), 0.72);
}
QColor LauncherPalette::chipStroke() const {
    return withOpacity(pick(m_scheme, separatorColor), 0.36);
}
QColor LauncherPalette::panelStroke() const {
    return withOpacity(pick(m_scheme, separatorColor), 0.42);
}
QColor LauncherPalette::footerFill() const {
    return withOpacity(pick(m_scheme, controlBackground), 0.18);
}
QColor LauncherPalette::accent() const {
    return pick(m_scheme, accentColor);
}
QColor LauncherPalette::separator() const {
    return pick(m_scheme, separatorColor);
}
QColor LauncherPalette::quaternaryFill() const {
    return pick(m_scheme, quaternaryFillColor);
}
QColor LauncherPalette::underPageBackground() const {
    return pick(m_scheme, underPageColor);
}
QColor LauncherPalette::primaryText() const {
    return pick(m_scheme, textLevels[0]);
}
QColor LauncherPalette::secondaryText() const {
    return pick(m_scheme, textLevels[1]);
}
QColor LauncherPalette::tertiaryText() const {
    return pick(m_scheme, textLevels[2]);
}
QColor LauncherPalette::quaternaryText() const {
    return pick(m_scheme, textLevels[3]);
}
QColor LauncherPalette::thinMaterial() const {
    return pick(m_scheme, materials[0]);
}
QColor LauncherPalette::regularMaterial() const {
    return pick(m_scheme, materials[1]);
}
QColor LauncherPalette::thickMaterial() const {
    return pick(m_scheme, materials[2]);
}
QColor LauncherPalette::barMaterial() const {
    return pick(m_scheme, materials[3]);
}

QColor LauncherPalette::wash() const {
    const LauncherTheme& theme = themeForID(m_themeID);
    // `wash` is optional and is dereferenced below, so a theme without one must leave here.
    if (!theme.wash)
        return Qt::transparent;
    return withOpacity(toColor(*theme.wash), theme.washOpacity);
}

QColor LauncherPalette::tintColor(const QString& tint) const {
    return toColor(systemColor(tileTintFromName(tint).value_or(TileTint::Gray)));
}

// Mixes fixed greys for each scheme with the launcher's own text and accent colours. `setColor`
// without a group fills the active, inactive and disabled groups alike.
QPalette LauncherPalette::controlsPalette() const {
    const bool dark = isDark();
    const QColor text = primaryText();
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? rgba(40, 40, 40) : rgba(236, 236, 236));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, dark ? rgba(30, 30, 30) : rgba(255, 255, 255));
    palette.setColor(QPalette::AlternateBase, dark ? rgba(44, 44, 44) : rgba(244, 245, 245));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, dark ? rgba(62, 62, 62) : rgba(255, 255, 255));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, dark ? rgba(255, 255, 255) : rgba(0, 0, 0));
    palette.setColor(QPalette::Highlight, accent());
    palette.setColor(QPalette::HighlightedText, rgba(255, 255, 255));
    palette.setColor(QPalette::PlaceholderText, tertiaryText());
    palette.setColor(QPalette::ToolTipBase, dark ? rgba(50, 50, 50) : rgba(255, 255, 255));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Light, dark ? rgba(90, 90, 90) : rgba(255, 255, 255));
    palette.setColor(QPalette::Midlight, dark ? rgba(75, 75, 75) : rgba(227, 227, 227));
    palette.setColor(QPalette::Mid, dark ? rgba(60, 60, 60) : rgba(190, 190, 190));
    palette.setColor(QPalette::Dark, dark ? rgba(20, 20, 20) : rgba(160, 160, 160));
    palette.setColor(QPalette::Shadow, rgba(0, 0, 0));
    palette.setColor(QPalette::Link, accent());
    return palette;
}

void LauncherPalette::styleWindow(QQuickWindow* window) {
    // A window is listed once however often it is passed; a null window is ignored.
    if (!window || m_windows.contains(window))
        return;
    m_windows.append(window);
    // Writes to the whole list, which just repeats the same colours on windows styled earlier.
    applyToWindows();
}

void LauncherPalette::applyToWindows() const {
    const QPalette palette = controlsPalette();
    for (const QPointer<QQuickWindow>& window : m_windows) {
        // The entries are weak pointers, so a window destroyed since `styleWindow` reads as null
        // here.
        if (!window)
            continue;
        // The window's palette is a QML object whose colour roles are
        // properties; it has no C++ interface of its own.
        auto* quickPalette = window->property("palette").value<QObject*>();
        if (!quickPalette)
            continue;
        for (const PaletteRole& entry : paletteRoles)
            quickPalette->setProperty(entry.property, palette.color(entry.role));
    }
}

} // namespace Orv
