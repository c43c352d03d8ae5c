// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Settings/LauncherTheme.h"
#include "OrvTest.h"

using Orv::ColorScheme;
using Orv::LauncherTheme;
using Orv::ThemeColor;
using OptionalScheme = std::optional<ColorScheme>;

// Makes the optional scheme a meta type, so that it can be a column of the data tables below.
Q_DECLARE_METATYPE(OptionalScheme)

class LauncherThemeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pins the ids and names together with their order, so a theme that is added, moved or renamed
    // has to be changed here as well.
    void catalogue() {
        QStringList ids;
        QStringList names;
        for (const LauncherTheme& theme : LauncherTheme::all()) {
            ids.append(theme.id);
            names.append(theme.name);
        }
        QCOMPARE(ids, (QStringList{u"system"_qs, u"light"_qs, u"dark"_qs, u"midnight"_qs,
                                   u"forest"_qs, u"sand"_qs}));
        QCOMPARE(names, (QStringList{u"System"_qs, u"Light"_qs, u"Dark"_qs, u"Midnight"_qs,
                                     u"Forest"_qs, u"Sand"_qs}));
        const LauncherTheme& midnight = Orv::themeForID(u"midnight");
        QCOMPARE(midnight.appearance, OptionalScheme(ColorScheme::Dark));
        // Has to come before the wash is read: a failed `QVERIFY` leaves the test, so an empty
        // optional is not dereferenced below.
        QVERIFY(midnight.wash);
        QCOMPARE(*midnight.wash, ThemeColor::fromRgb8(88, 86, 214));
        QCOMPARE(midnight.washOpacity, 0.16);
        // A theme with a wash shows that colour as its swatch; Light is checked against a gray
        // instead.
        QCOMPARE(midnight.swatch, *midnight.wash);
        QCOMPARE(Orv::themeForID(u"light").swatch, ThemeColor::gray(0.92));
        QVERIFY(!Orv::themeForID(u"dark").wash);
    }

    void themeForID_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        // Takes the rows from the catalogue itself, so a new theme is looked up here without
        // another line.
        for (const LauncherTheme& theme : LauncherTheme::all())
            QTest::newRow(qPrintable(theme.id)) << theme.id << theme.id;
        QTest::newRow("empty") << QString() << u"system"_qs;
        // The lookup compares ids exactly: it neither folds case nor trims, and whatever it does
        // not find falls back to the system theme, as the rows around this one show.
        QTest::newRow("other case") << u"Sand"_qs << u"system"_qs;
        QTest::newRow("unknown") << u"solarized"_qs << u"system"_qs;
        QTest::newRow("padded") << u" dark"_qs << u"system"_qs;
    }
    void themeForID() {
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QCOMPARE(Orv::themeForID(id).id, expected);
    }

    // Three sources can decide, in this order: the scheme the theme forces, the desktop's
    // preference, the palette. Where a source loses, its row gives it the opposite of the expected
    // scheme, so the answer tells which one was used. Sand with a dark desktop and a dark palette,
    // for one, still has to be light.
    void colorScheme_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<OptionalScheme>("desktop");
        QTest::addColumn<ColorScheme>("palette");
        QTest::addColumn<ColorScheme>("expected");
        // An empty optional stands for a desktop that states no preference, which is not the same
        // as one that prefers light.
        const OptionalScheme none;
        const auto light = ColorScheme::Light;
        const auto dark = ColorScheme::Dark;
        QTest::newRow("system follows a dark desktop")
            << u"system"_qs << OptionalScheme(dark) << light << dark;
        QTest::newRow("system follows a light desktop")
            << u"system"_qs << OptionalScheme(light) << dark << light;
        QTest::newRow("system without a preference follows the palette")
            << u"system"_qs << none << dark << dark;
        QTest::newRow("dark is forced") << u"dark"_qs << OptionalScheme(light) << light << dark;
        QTest::newRow("sand is forced light")
            << u"sand"_qs << OptionalScheme(dark) << dark << light;
        QTest::newRow("forest is forced dark") << u"forest"_qs << none << light << dark;
    }
    void colorScheme() {
        QFETCH(QString, theme);
        QFETCH(OptionalScheme, desktop);
        QFETCH(ColorScheme, palette);
        QFETCH(ColorScheme, expected);
        QCOMPARE(Orv::themeForID(theme).colorScheme(desktop, palette), expected);
    }
};

ORV_TEST_MAIN(LauncherThemeTest)
#include "tst_LauncherTheme.moc"
