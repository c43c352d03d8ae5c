// SPDX-License-Identifier: GPL-3.0-or-later
// The palettes of several QML engines following the user's theme and the
// desktop's colour scheme together.

#include "App/ViewAppearance.h"
#include "Core/Settings/SettingsStore.h"
#include "OrvTest.h"
#include "Platform/fake/FakeColorSchemePreference.h"
#include "StoreFiles.h"
#include "ViewKit/LauncherPalette.h"

#include <QQmlEngine>

using namespace Orv;

// Each test changes the settings store or the fake colour scheme preference and reads the result
// from the palettes of engines that the appearance object prepared. The changes are checked
// directly afterwards, without running an event loop, so they have to reach the palettes
// synchronously.
class ViewAppearanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Built anew before each test function, because the stores that the functions create depend on
    // it.
    void init() { m_environment = std::make_unique<Orv::Testing::StoreTestEnvironment>(); }
    void cleanup() {
        // By now the test's own stores and engines are destroyed. Outstanding work is finished
        // before the environment goes, so that nothing runs on without it.
        Orv::Testing::finishTurnAndWrites();
        m_environment.reset();
    }

    void everyEnginesPaletteFollows() {
        SettingsStore settings;
        FakeColorSchemePreference preference;
        ViewAppearance appearance(settings, preference);
        // The theme is set before any engine is prepared, so the first checks show that preparing
        // an engine applies the current theme and not just later changes.
        settings.updateRecord([](SettingsRecord& record) { record.launcherThemeID = u"sand"_qs; });

        QQmlEngine first;
        QQmlEngine second;
        appearance.prepareEngine(first);
        appearance.prepareEngine(second);
        const QList<LauncherPalette*> palettes{LauncherPalette::of(first),
                                               LauncherPalette::of(second)};
        // If both engines shared one palette, the loops below would check the same object twice
        // and prove nothing about the second engine.
        QVERIFY(palettes[0] != palettes[1]);
        for (const LauncherPalette* palette : palettes) {
            QCOMPARE(palette->themeID(), u"sand"_qs);
            QVERIFY(!palette->isDark());
        }

        // "sand" has an appearance of its own, while "system" takes it from the preference. That
        // is why dark and then light are tried only after this change.
        settings.updateRecord(
            [](SettingsRecord& record) { record.launcherThemeID = u"system"_qs; });
        // Each palette keeps its own hold on the one preference.
        preference.setPreferredColorScheme(ColorScheme::Dark);
        for (const LauncherPalette* palette : palettes) {
            QCOMPARE(palette->themeID(), u"system"_qs);
            QVERIFY(palette->isDark());
        }
        preference.setPreferredColorScheme(ColorScheme::Light);
        for (const LauncherPalette* palette : palettes)
            QVERIFY(!palette->isDark());
    }

    void aClosedEngineIsLeftOut() {
        SettingsStore settings;
        FakeColorSchemePreference preference;
        ViewAppearance appearance(settings, preference);
        QQmlEngine kept;
        appearance.prepareEngine(kept);
        {
            // Destroyed at the end of the block while the appearance object lives on, which then
            // still has to cope with both changes.
            QQmlEngine closed;
            appearance.prepareEngine(closed);
        }
        // Neither change reaches the palette gone with its engine.
        preference.setPreferredColorScheme(ColorScheme::Dark);
        // The preference is dark at this point, so a palette that is not dark shows the fixed
        // theme winning over the desktop's scheme.
        settings.updateRecord([](SettingsRecord& record) { record.launcherThemeID = u"light"_qs; });
        QCOMPARE(LauncherPalette::of(kept)->themeID(), u"light"_qs);
        QVERIFY(!LauncherPalette::of(kept)->isDark());
    }

private:
    std::unique_ptr<Orv::Testing::StoreTestEnvironment> m_environment;
};

ORV_GUI_TEST_MAIN(ViewAppearanceTest)
#include "tst_ViewAppearance.moc"
