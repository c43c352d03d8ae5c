// SPDX-License-Identifier: GPL-3.0-or-later
// The General pane's face over a real settings store in the test's folder
// ("settings.json" read back) and the fake login item.

#include "Core/Settings/SettingsStore.h"
#include "OrvTest.h"
#include "Platform/fake/FakeLoginItemService.h"
#include "Settings/General/GeneralSettings.h"
#include "StoreFiles.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

using Status = LoginItemService::Status;

// `general` is declared last because its initializer uses the store, the login item and the two
// counters. Members are made in this order and destroyed in reverse, so it never outlives what it
// was given.
struct Fixture {
    StoreTestEnvironment environment;
    SettingsStore store;
    FakeLoginItemService loginItem;
    int reRuns = 0;
    int resets = 0;
    // Of the five callbacks only the last two are set, each counting its calls; the first three
    // are the hot-key hooks, which these tests do not use. The lambdas capture `this`, so a
    // Fixture has to stay where it was made.
    GeneralSettings general{
        store, &loginItem,
        SettingsCallbacks{{}, {}, {}, [this] { ++reRuns; }, [this] { ++resets; }}, u"0.1.0"_s};

    // Waits for pending writes, so the bytes include a change made just before the call.
    QByteArray fileBytes() const {
        finishTurnAndWrites();
        return readFileBytes(store.filePath());
    }
    QString themeOnDisk() const {
        return QJsonDocument::fromJson(fileBytes()).object().value(u"launcherThemeID"_s).toString();
    }
};

} // namespace

class GeneralSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The switch shows the state read back after each call; a failure sets
    // the line, and the next flip clears it.
    void theSwitchShowsTheStateReadBack_data() {
        QTest::addColumn<Status>("before");
        QTest::addColumn<bool>("on");
        // The status the fake is to report after the call, whichever way the switch is flipped. It
        // is given apart from `on` because the two can disagree.
        QTest::addColumn<Status>("after");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("line");
        QTest::newRow("register succeeds")
            << Status::notRegistered << true << Status::enabled << QString() << true << QString();
        // Only `enabled` counts as on. The call itself worked, so the switch goes back to off
        // without an error line.
        QTest::newRow("registered but waiting for approval")
            << Status::notRegistered << true << Status::requiresApproval << QString() << false
            << QString();
        // The item is still enabled after the failed call, so the switch returns to on and the
        // line says why.
        QTest::newRow("unregister fails while still enabled")
            << Status::enabled << false << Status::enabled << u"Permission denied"_s << true
            << u"Could not update login item: Permission denied"_s;
        QTest::newRow("register fails")
            << Status::notRegistered << true << Status::notRegistered << u"No space left"_s << false
            << u"Could not update login item: No space left"_s;
        QTest::newRow("unregister succeeds")
            << Status::enabled << false << Status::notRegistered << QString() << false << QString();
    }
    void theSwitchShowsTheStateReadBack() {
        QFETCH(Status, before);
        QFETCH(bool, on);
        QFETCH(Status, after);
        QFETCH(QString, error);
        QFETCH(bool, shown);
        QFETCH(QString, line);
        Fixture f;
        f.loginItem.setStatus(before);
        f.general.refreshLogin();
        QCOMPARE(f.general.loginEnabled(), before == Status::enabled);
        // Both are set because the row decides which call is made; the other value is not used by
        // this flip.
        f.loginItem.statusAfterRegister = after;
        f.loginItem.statusAfterUnregister = after;
        // Both errors have the same type, so the conditional yields the member itself and the
        // assignment sets the one for the call about to be made. An empty text sets neither, and
        // the call succeeds.
        if (!error.isEmpty())
            (on ? f.loginItem.registerError : f.loginItem.unregisterError) = error;
        f.general.setOpenAtLogin(on);
        // A flip makes exactly one call, in its own direction, and refreshLogin() before it made
        // none.
        QCOMPARE(f.loginItem.registerCalls, on ? 1 : 0);
        QCOMPARE(f.loginItem.unregisterCalls, on ? 0 : 1);
        QCOMPARE(f.general.loginEnabled(), shown);
        QCOMPARE(f.general.loginError(), line);

        // The next flip clears the line first.
        f.loginItem.registerError.reset();
        f.loginItem.unregisterError.reset();
        // With both errors gone this flip succeeds, so a line left by the first one has to
        // disappear.
        f.general.setOpenAtLogin(!on);
        QCOMPARE(f.general.loginError(), QString());
    }

    // Shown again, the pane reads the state afresh and has no line.
    void refreshReadsAgain() {
        Fixture f;
        f.loginItem.registerError = u"x"_s;
        f.general.setOpenAtLogin(true);
        QVERIFY(!f.general.loginError().isEmpty());
        // Changes the status without going through the pane, as a change made outside the
        // application would. Only a fresh read can show it.
        f.loginItem.setStatus(Status::enabled);
        f.general.refreshLogin();
        QVERIFY(f.general.loginEnabled());
        QCOMPARE(f.general.loginError(), QString());
    }

    void themesAndTheirSelection_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("selected"); // empty: none
        QTest::newRow("system") << u"system"_s << u"system"_s;
        QTest::newRow("forest") << u"forest"_s << u"forest"_s;
        // Ids are compared exactly: "Sand" is not the id "sand", so no theme shows as selected.
        QTest::newRow("a name, not an id") << u"Sand"_s << QString();
    }
    void themesAndTheirSelection() {
        QFETCH(QString, stored);
        QFETCH(QString, selected);
        Fixture f;
        // Written after `general` was made, so the pane has to follow the store and not a copy
        // taken at the start.
        f.store.updateRecord([&](SettingsRecord& record) { record.launcherThemeID = stored; });
        QStringList ids;
        for (const QVariant& theme : f.general.themes())
            ids << theme.toMap().value(u"id"_s).toString();
        QCOMPARE(ids, (QStringList{u"system"_s, u"light"_s, u"dark"_s, u"midnight"_s, u"forest"_s,
                                   u"sand"_s}));
        // An id that is not in the list counts as no selection, whatever themeID() returns for it.
        QCOMPARE(ids.contains(f.general.themeID()) ? f.general.themeID() : QString(), selected);
        // The record is untouched until a press.
        QCOMPARE(f.store.record().launcherThemeID, stored);
    }

    void aPressWritesTheThemeOnce() {
        Fixture f;
        const QByteArray before = f.fileBytes();
        f.general.selectTheme(u"forest"_s);
        QCOMPARE(f.themeOnDisk(), u"forest"_s);
        const QByteArray chosen = f.fileBytes();
        QVERIFY(chosen != before);
        // Pressing the selected one writes nothing.
        QSignalSpy changes(&f.store, &SettingsStore::recordChanged);
        // The spy was made after the first press, so it counts this one alone. The bytes are
        // compared as well, to show that the file did not change either.
        f.general.selectTheme(u"forest"_s);
        QCOMPARE(changes.size(), 0);
        QCOMPARE(f.fileBytes(), chosen);
    }

    void theHooksRunAndTheFlagStays() {
        Fixture f;
        QVERIFY(!f.general.onboardingCompleted());
        // Running onboarding again only calls the hook. The completed flag is false in a fresh
        // store and must still be false afterwards.
        f.general.reRunOnboarding();
        f.general.resetLauncherPosition();
        QCOMPARE(f.reRuns, 1);
        QCOMPARE(f.resets, 1);
        QVERIFY(!f.general.onboardingCompleted());
        QCOMPARE(f.general.versionLine(), u"0.1.0"_s);
    }
};

ORV_TEST_MAIN(GeneralSettingsTest)
#include "tst_GeneralSettings.moc"
