// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/fake/FakeColorSchemePreference.h"
#include "QmlViewFixture.h"
#include "ViewKit/LauncherPalette.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

// Checks which colours the launcher palette gives and that views and windows follow it. The scheme
// comes from the theme's name first and, where the theme leaves it open, from the desktop's
// preference, which a fake supplies here. Some tests use the palette that belongs to a view's
// engine and read colours back from bound items; others need only a palette object standing alone.
// Opacities are compared as whole percentages.
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using Orv::Testing::QmlViewFixture;
using OptionalScheme = std::optional<ColorScheme>;

// Lets the optional scheme travel through the test data table as a column type.
Q_DECLARE_METATYPE(OptionalScheme)

namespace {

// A row that draws with the palette, as every view does.
const QByteArray paletteView = R"(import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit
Rectangle {
    color: LauncherPalette.selectionFill
    Label { objectName: "label"; text: "Aa"; color: LauncherPalette.primaryText }
})";

} // namespace

class LauncherPaletteTest : public QObject {
    Q_OBJECT

    static int percent(const QColor& color) { return qRound(color.alphaF() * 100); }

private Q_SLOTS:
    void schemeFollowsThemeThenDesktop_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<OptionalScheme>("desktop");
        QTest::addColumn<bool>("dark");
        // An empty optional stands for a desktop that states no preference.
        const OptionalScheme none;
        const OptionalScheme light = ColorScheme::Light;
        const OptionalScheme dark = ColorScheme::Dark;
        QTest::newRow("system, no preference: the light application palette")
            << u"system"_qs << none << false;
        QTest::newRow("system follows a dark desktop") << u"system"_qs << dark << true;
        QTest::newRow("system follows a light desktop") << u"system"_qs << light << false;
        QTest::newRow("forced dark over a light desktop") << u"dark"_qs << light << true;
        QTest::newRow("forced light over a dark desktop") << u"sand"_qs << dark << false;
        QTest::newRow("midnight is dark") << u"midnight"_qs << none << true;
        // Theme names are case-sensitive: "Dark" is not "dark", so it counts as unknown and
        // follows the desktop, which is dark in this row.
        QTest::newRow("unknown theme is system") << u"Dark"_qs << dark << true;
    }
    void schemeFollowsThemeThenDesktop() {
        QFETCH(QString, theme);
        QFETCH(OptionalScheme, desktop);
        QFETCH(bool, dark);
        // Declared before the view so that it is destroyed after it; the palette of the view's
        // engine is handed a plain pointer to this object.
        FakeColorSchemePreference preference;
        QmlViewFixture view;
        LauncherPalette* palette = LauncherPalette::of(view.engine());
        QVERIFY(palette);
        palette->setColorSchemePreference(&preference);
        palette->setThemeID(theme);
        // The desktop's scheme is set after the preference was attached, so the palette has to
        // notice the change and not just read a starting value.
        preference.setPreferredColorScheme(desktop);
        QCOMPARE(palette->isDark(), dark);

        // Views bound to the palette draw in that scheme.
        QVERIFY2(view.load(paletteView, {}, QSize(40, 20)), qPrintable(view.errors()));
        QCOMPARE(view.root()->property("color").value<QColor>(), palette->selectionFill());
        const QColor text = view.find(u"label"_qs)->property("color").value<QColor>();
        // Text contrasts with its background, so light text, with a lightness above 128, means the
        // dark scheme.
        QCOMPARE(text.lightness() > 128, dark);
        // Takes the pointer back before the local preference goes out of scope.
        palette->setColorSchemePreference(nullptr);
    }

    void aChangeOfTheDesktopRedrawsBoundViews() {
        FakeColorSchemePreference preference;
        QmlViewFixture view;
        LauncherPalette* palette = LauncherPalette::of(view.engine());
        palette->setColorSchemePreference(&preference);
        QVERIFY2(view.load(paletteView, {}, QSize(40, 20)), qPrintable(view.errors()));
        const QColor lightFill = view.root()->property("color").value<QColor>();

        // Created after the setup, so it counts only what the desktop's change sends: one signal,
        // not one for each colour.
        QSignalSpy changed(palette, &LauncherPalette::changed);
        preference.setPreferredColorScheme(ColorScheme::Dark);
        QCOMPARE(changed.count(), 1);
        // Read without waiting: the binding must have been updated by the time the signal returns.
        const QColor darkFill = view.root()->property("color").value<QColor>();
        QVERIFY(darkFill != lightFill);
        QCOMPARE(darkFill, palette->selectionFill());

        // A theme that forces the scheme already in force changes nothing.
        palette->setThemeID(u"forest"_qs);
        QCOMPARE(view.root()->property("color").value<QColor>(), darkFill);
        // The forest theme forces dark, so a desktop turning light must no longer reach the
        // palette.
        preference.setPreferredColorScheme(ColorScheme::Light);
        QVERIFY(palette->isDark());
        palette->setColorSchemePreference(nullptr);
    }

    void styledWindowsGetTheSchemesControlsPalette() {
        QmlViewFixture view;
        LauncherPalette* palette = LauncherPalette::of(view.engine());
        QVERIFY2(view.load(paletteView, {}, QSize(40, 20)), qPrintable(view.errors()));
        palette->styleWindow(view.window());
        // Goes through the window's QML palette object and reads the colour anew at each call, so
        // the same helper sees every later theme change.
        const auto windowColor = [&] {
            auto* quickPalette = view.window()->property("palette").value<QObject*>();
            return quickPalette->property("window").value<QColor>();
        };
        QVERIFY(windowColor().lightness() > 128);
        // The theme changes after the window was styled, and styleWindow is not called again: the
        // window has to keep following by itself.
        palette->setThemeID(u"dark"_qs);
        QVERIFY(windowColor().lightness() < 128);
        QCOMPARE(windowColor(), palette->controlsPalette().color(QPalette::Window));
        palette->setThemeID(u"light"_qs);
        QVERIFY(windowColor().lightness() > 128);
    }

    void launcherColoursKeepTheirOpacities() {
        // Needs neither engine nor view, since colours and opacities are plain values of the
        // object.
        LauncherPalette palette(nullptr);
        for (const QString& theme : {u"light"_qs, u"dark"_qs}) {
            palette.setThemeID(theme);
            // rgb() ignores alpha, so fill and stroke must share one colour while their opacities
            // differ, 18 against 46 percent.
            QCOMPARE(palette.selectionFill().rgb(), palette.selectionStroke().rgb());
            QCOMPARE(percent(palette.selectionFill()), 18);
            QCOMPARE(percent(palette.selectionStroke()), 46);
            QCOMPARE(percent(palette.chipFill()), 72);
            QCOMPARE(percent(palette.footerFill()), 18);
            QCOMPARE(palette.chipFill().rgb(), palette.footerFill().rgb());
            QCOMPARE(palette.chipStroke().rgb(), palette.panelStroke().rgb());
            // The two strokes share a colour as well, but the chip's must be the fainter one; the
            // exact values are left open.
            QVERIFY(palette.chipStroke().alphaF() < palette.panelStroke().alphaF());
        }
    }

    void washOfTheTheme_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QColor>("wash");
        // The wash's alpha in percent, so 0.16 is listed as 16.
        QTest::addColumn<int>("opacity");
        QTest::newRow("midnight: indigo at 0.16") << u"midnight"_qs << QColor(88, 86, 214) << 16;
        QTest::newRow("sand: orange at 0.1") << u"sand"_qs << QColor(255, 149, 0) << 10;
        QTest::newRow("dark: none") << u"dark"_qs << QColor(Qt::black) << 0;
    }
    void washOfTheTheme() {
        QFETCH(QString, theme);
        QFETCH(QColor, wash);
        QFETCH(int, opacity);
        LauncherPalette palette(nullptr);
        palette.setThemeID(theme);
        QCOMPARE(percent(palette.wash()), opacity);
        // With no wash the colour cannot be seen, so the black in the "dark" row only fills the
        // column and is not compared.
        if (opacity > 0)
            QCOMPARE(palette.wash().rgb(), wash.rgb());
    }

    void tintsShareTheThemesColours() {
        LauncherPalette palette(nullptr);
        // A set drops duplicates: if two of the twelve tints had the same colour, its size would
        // be 11.
        QSet<QRgb> seen;
        for (const QString& tint :
             {u"blue"_qs, u"red"_qs, u"orange"_qs, u"yellow"_qs, u"green"_qs, u"purple"_qs,
              u"indigo"_qs, u"pink"_qs, u"teal"_qs, u"cyan"_qs, u"mint"_qs, u"gray"_qs})
            seen.insert(palette.tintColor(tint).rgb());
        QCOMPARE(seen.size(), 12);
        // The tile's indigo is the midnight theme's indigo.
        palette.setThemeID(u"midnight"_qs);
        QCOMPARE(palette.tintColor(u"indigo"_qs).rgb(), palette.wash().rgb());
        // Tint names are case-sensitive too: "Mint" is unknown and gets the colour of gray, not
        // that of "mint".
        QCOMPARE(palette.tintColor(u"Mint"_qs), palette.tintColor(u"gray"_qs));
    }
};

ORV_GUI_TEST_MAIN(LauncherPaletteTest)
#include "tst_LauncherPalette.moc"
