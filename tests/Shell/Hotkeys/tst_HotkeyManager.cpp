// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/fake/FakeHotkeyGrabber.h"
#include "Shell/Hotkeys/HotkeyEventHandler.h"
#include "Shell/Hotkeys/HotkeyManager.h"

#include <QHash>
#include <QSet>

#include <optional>
#include <utility>

using namespace Orv;

namespace {

// Checks how owners' hot keys are bound, moved, suspended and released, against a fake desktop
// instead of a real one. Most tests build a Fixture, bind combinations through the manager and
// inject presses at the desktop, which reach the owner's action by way of the event handler. The
// outcome is read from three places: the press counts, the manager's bindings and the combinations
// the desktop holds. Bindings and grabs are checked apart because a binding can stay while its
// grab is gone, as during a suspension. Success is std::nullopt; a refusal comes back as an error
// value to compare with.
const QString launcher = QStringLiteral("orv.launcher.toggle");
const QString focus = QStringLiteral("orv.focus.toggle");
const QString claude = QStringLiteral("orv.claude.open");

// A mask is the sum of its modifier bits: 0x120000 is Command (0x100000) plus Shift (0x020000),
// and 0x0C0000 is Option (0x080000) plus Control (0x040000). The launcher and claude combinations
// share key code 49 and differ only in the mask, so a press finds the right owner only if both
// parts are matched.
constexpr KeyCombo launcherCombo{49, 0x120000}; // Shift-Command-Space
constexpr KeyCombo focusCombo{3, 0x0C0000};     // Control-Option-F
constexpr KeyCombo claudeCombo{49, 0x0A0000};   // Option-Shift-Space
constexpr KeyCombo otherCombo{40, 0x100000};    // Command-K

using Error = HotkeyManager::HotkeyManagerError;

// Builds the error expected when the desktop turns a grab down with this status. It is a different
// alternative from AlreadyBound, which the manager returns from its own bindings, so comparing
// with it also shows who refused.
Error refused(qint32 status) {
    return HotkeyManager::RegistrationFailed{
        {GlobalHotkey::HotkeyError::Kind::registerFailed, status}};
}

// A desktop, the application's handler and a manager; counts what each
// owner's action was asked to do.
struct Fixture {
    // Declaration order matters: the handler is built on the desktop and the manager on the
    // handler, and members are destroyed in reverse, so the manager goes while both still exist.
    FakeHotkeyGrabber desktop;
    HotkeyEventHandler handler{desktop};
    HotkeyManager manager{handler};
    QHash<QString, int> presses;

    // The owner is captured by value because the action is kept long after this call. The fixture
    // is captured by address, so it must stay in place as long as its actions can run. An owner
    // gets an entry in presses on its first press; one never pressed has none, which the
    // whole-hash comparisons rely on.
    HotkeyEventHandler::Action countFor(const QString& owner) {
        return [this, owner](quint32) { ++presses[owner]; };
    }
    std::optional<Error> bind(const QString& owner, const KeyCombo& combo) {
        return manager.registerHotkey(owner, combo, countFor(owner));
    }
    // Answers from the bindings, not from the desktop, so it still gives the combination while a
    // suspension has released the grab.
    std::optional<KeyCombo> comboOf(const QString& owner) const {
        const auto it = manager.bindings().find(owner);
        return it == manager.bindings().end() ? std::nullopt : std::optional(it->second.combo);
    }
    // Only for an owner that is bound and whose hot key is held: at() throws for an unknown owner,
    // and the hotkey pointer is null after a refused regrab.
    quint32 idOf(const QString& owner) const {
        return manager.bindings().at(owner).hotkey->hotkeyID();
    }
    // The combinations the desktop holds for us now, in no order.
    QSet<KeyCombo> held() const {
        // A set, because the order in which grabs are taken again after a suspension is no part of
        // what the tests expect.
        const QList<KeyCombo> combos = desktop.registeredCombos();
        return {combos.cbegin(), combos.cend()};
    }
    void bindAllThree() {
        QCOMPARE(bind(launcher, launcherCombo), std::nullopt);
        QCOMPARE(bind(focus, focusCombo), std::nullopt);
        QCOMPARE(bind(claude, claudeCombo), std::nullopt);
    }
};

const QSet<KeyCombo> allThree{launcherCombo, focusCombo, claudeCombo};

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. Tests that need a desktop create their own, so ids, grabs and press counts start
// afresh.
class HotkeyManagerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pressesRunTheOwnersAction() {
        Fixture f;
        QCOMPARE(f.bind(launcher, launcherCombo), std::nullopt);
        QCOMPARE(f.bind(focus, focusCombo), std::nullopt);
        QCOMPARE(f.bind(claude, claudeCombo), std::nullopt);
        QVERIFY(f.desktop.press(focusCombo));
        QVERIFY(f.desktop.press(launcherCombo));
        QVERIFY(f.desktop.press(launcherCombo));
        QCOMPARE(f.presses, (QHash<QString, int>{{launcher, 2}, {focus, 1}}));
        // The desktop sees only the four meaningful modifiers.
        QVERIFY(f.desktop.press({49, 0x120000 | 0x10000}));
        // The extra 0x10000 is outside the modifier bits used above, so a press with mask 0x130000
        // is taken as 0x120000 and the launcher's count goes from 2 to 3.
        QCOMPARE(f.presses[launcher], 3);
    }

    // A window shown for the press takes the keyboard with the press's time.
    void theActionGetsThePressTime() {
        Fixture f;
        QList<quint32> times;
        // Registered directly, not through bind(), because the counting action drops the time it
        // is given.
        QCOMPARE(f.manager.registerHotkey(launcher, launcherCombo,
                                          [&](quint32 time) { times.append(time); }),
                 std::nullopt);
        QVERIFY(f.desktop.press(launcherCombo, 4242));
        QVERIFY(f.desktop.press(launcherCombo, 4300));
        QCOMPARE(times, (QList<quint32>{4242, 4300}));
    }

    // An attempt uses up an id even when the desktop refuses it, and a released id is not given
    // out again: launcher gets 1, the refused focus uses 2, then focus gets 3 and launcher 4.
    void idsCountUpAcrossFailedAndRemovedRegistrations() {
        Fixture f;
        f.desktop.holdElsewhere(otherCombo);
        QCOMPARE(f.bind(launcher, launcherCombo), std::nullopt);
        QCOMPARE(f.idOf(launcher), 1u);
        QCOMPARE(f.bind(focus, otherCombo), refused(HotkeyGrabber::badAccess)); // takes 2
        f.manager.unregister(launcher);
        QCOMPARE(f.bind(focus, focusCombo), std::nullopt);
        QCOMPARE(f.idOf(focus), 3u);
        QCOMPARE(f.bind(launcher, launcherCombo), std::nullopt);
        QCOMPARE(f.idOf(launcher), 4u);
    }

    void rebindingTheSameComboHandsItToTheNewAction() {
        Fixture f;
        QCOMPARE(f.bind(launcher, launcherCombo), std::nullopt);
        int newAction = 0;
        // The same owner asking for its own combination is no conflict: the call succeeds, the old
        // action never runs and the desktop still holds a single grab.
        QCOMPARE(f.manager.registerHotkey(launcher, launcherCombo, [&](quint32) { ++newAction; }),
                 std::nullopt);
        QVERIFY(f.desktop.press(launcherCombo));
        QCOMPARE(newAction, 1);
        QCOMPARE(f.presses[launcher], 0);
        QCOMPARE(f.desktop.registeredCombos(), QList<KeyCombo>{launcherCombo});
        // Equal but for an ignored bit: still this owner's key, released first.
        const KeyCombo withIgnoredBit{49, 0x120000 | 0x100};
        // The masks 0x120000 and 0x120100 compare unequal, yet are one key to the desktop. Taking
        // the new grab before releasing the old would be refused as alreadyRegistered.
        QCOMPARE(f.bind(launcher, withIgnoredBit), std::nullopt);
        QCOMPARE(f.desktop.registeredCombos(), QList<KeyCombo>{withIgnoredBit});
    }

    void movingToAnotherComboReleasesTheOldOne() {
        Fixture f;
        QCOMPARE(f.bind(launcher, launcherCombo), std::nullopt);
        QCOMPARE(f.bind(launcher, otherCombo), std::nullopt);
        QCOMPARE(f.desktop.registeredCombos(), QList<KeyCombo>{otherCombo});
        // press() returns false when no grab matches, which shows that the old combination was
        // really let go.
        QVERIFY(!f.desktop.press(launcherCombo));
        QVERIFY(f.desktop.press(otherCombo));
        QCOMPARE(f.presses[launcher], 1);
    }

    void comboOfAnotherOwnerIsAlreadyBound() {
        Fixture f;
        QCOMPARE(f.bind(launcher, launcherCombo), std::nullopt);
        QCOMPARE(f.bind(focus, focusCombo), std::nullopt);
        // The error names the requested combination and the owner that has it, not the owner that
        // asked. The focus binding is untouched by the failure.
        QCOMPARE(f.bind(focus, launcherCombo),
                 Error(HotkeyManager::AlreadyBound{launcherCombo, launcher}));
        QCOMPARE(f.comboOf(focus), std::optional(focusCombo));
        QVERIFY(f.desktop.press(focusCombo));
        QVERIFY(f.desktop.press(launcherCombo));
        QCOMPARE(f.presses, (QHash<QString, int>{{launcher, 1}, {focus, 1}}));
    }

    // A refused combination must not cost the owner its working hot key:
    // without it there is no way back into the launcher.
    void refusedComboKeepsTheOldBinding_data() {
        // Both rows are refused by the desktop, each with its own status; neither is caught by the
        // manager's comparison with its bindings.
        QTest::addColumn<KeyCombo>("requested");
        QTest::addColumn<qint32>("status");
        QTest::newRow("held by another program") << otherCombo << HotkeyGrabber::badAccess;
        // Differs from the focus combo only in an ignored bit: not equal to
        // it, but the same key for the desktop.
        QTest::newRow("same key as another owner's")
            << KeyCombo{3, 0x0C0000 | 0x100} << HotkeyGrabber::alreadyRegistered;
    }
    void refusedComboKeepsTheOldBinding() {
        QFETCH(KeyCombo, requested);
        QFETCH(qint32, status);
        Fixture f;
        f.desktop.holdElsewhere(otherCombo);
        QCOMPARE(f.bind(launcher, launcherCombo), std::nullopt);
        QCOMPARE(f.bind(focus, focusCombo), std::nullopt);
        QCOMPARE(f.bind(launcher, requested), refused(status));
        QCOMPARE(f.comboOf(launcher), std::optional(launcherCombo));
        // The list still has the launcher first: its grab is in place under the old combination,
        // and the refused one left nothing behind.
        QCOMPARE(f.desktop.registeredCombos(), (QList<KeyCombo>{launcherCombo, focusCombo}));
        QVERIFY(f.desktop.press(launcherCombo));
        QCOMPARE(f.presses[launcher], 1);
        // A later acceptable combination still binds.
        QCOMPARE(f.bind(launcher, claudeCombo), std::nullopt);
        QCOMPARE(f.comboOf(launcher), std::optional(claudeCombo));
    }

    void handlerIsInstalledOnceAndItsFailureUndoesTheRegistration() {
        Fixture f;
        // With this status the desktop refuses to install the event handler, so no press could be
        // delivered. The registration must then leave neither a grab nor a binding.
        f.desktop.setInstallHandlerStatus(-50);
        const Error handlerFailed = HotkeyManager::RegistrationFailed{
            {GlobalHotkey::HotkeyError::Kind::handlerFailed, -50}};
        QCOMPARE(f.bind(launcher, launcherCombo), handlerFailed);
        QVERIFY(f.desktop.registeredCombos().isEmpty());
        QCOMPARE(f.comboOf(launcher), std::nullopt);

        f.desktop.setInstallHandlerStatus(HotkeyGrabber::success);
        QCOMPARE(f.bind(launcher, launcherCombo), std::nullopt);
        QCOMPARE(f.bind(focus, focusCombo), std::nullopt);
        QCOMPARE(f.bind(claude, claudeCombo), std::nullopt);
        // One call failed and one succeeded. The failed one is not remembered as installed, and
        // the second and third bindings reuse the installed handler.
        QCOMPARE(f.desktop.installHandlerCalls(), 2);
        QVERIFY(f.handler.isInstalled());
    }

    void unregisterRemovesOneOwner() {
        Fixture f;
        QCOMPARE(f.bind(launcher, launcherCombo), std::nullopt);
        QCOMPARE(f.bind(focus, focusCombo), std::nullopt);
        f.manager.unregister(launcher);
        // Removing an owner that has no binding does nothing.
        f.manager.unregister(QStringLiteral("orv.nobody"));
        QVERIFY(!f.desktop.press(launcherCombo));
        QVERIFY(f.desktop.press(focusCombo));
        QCOMPARE(f.presses, (QHash<QString, int>{{focus, 1}}));
    }

    void unregisterAllLeavesNothingToPress() {
        Fixture f;
        QCOMPARE(f.bind(launcher, launcherCombo), std::nullopt);
        QCOMPARE(f.bind(focus, focusCombo), std::nullopt);
        f.manager.unregisterAll();
        QVERIFY(f.manager.bindings().empty());
        QVERIFY(f.desktop.registeredCombos().isEmpty());
        QVERIFY(!f.desktop.press(launcherCombo));
        QVERIFY(!f.desktop.press(focusCombo));
        QVERIFY(f.presses.isEmpty());
    }

    // An action may rebind or remove its own hot key while it runs.
    void actionMayUnregisterItself() {
        Fixture f;
        QCOMPARE(f.manager.registerHotkey(launcher, launcherCombo,
                                          [&](quint32) { f.manager.unregister(launcher); }),
                 std::nullopt);
        // The action removes its own binding while the press is still being delivered. The press
        // must still count as handled, and the next one finds no grab.
        QVERIFY(f.desktop.press(launcherCombo));
        QVERIFY(f.manager.bindings().empty());
        QVERIFY(!f.desktop.press(launcherCombo));
    }

    void destroyingAHotkeyReleasesIt() {
        Fixture f;
        int runs = 0;
        {
            // Used without the manager: constructing the object takes no grab, registerHotkey()
            // does, and the destructor at the end of the block releases it.
            GlobalHotkey hotkey(f.handler, otherCombo, [&](quint32) { ++runs; });
            QCOMPARE(hotkey.registerHotkey(), std::nullopt);
            QVERIFY(hotkey.isRegistered());
            QVERIFY(f.desktop.press(otherCombo));
        }
        QVERIFY(f.desktop.registeredCombos().isEmpty());
        QCOMPARE(runs, 1);
    }

    // While a hot-key recorder records, the desktop holds none of Orv's keys,
    // so their presses reach the recorder; the bindings themselves stay.
    void aSuspensionReleasesEveryGrabUntilItEnds() {
        Fixture f;
        f.bindAllThree();
        {
            // The suspension lasts as long as this object, so the grabs come back at the closing
            // brace.
            const HotkeyManager::Suspension suspension = f.manager.suspend();
            QVERIFY(f.manager.isSuspended());
            QVERIFY(f.held().isEmpty());
            QVERIFY(!f.desktop.press(launcherCombo));
            QCOMPARE(f.comboOf(launcher), std::optional(launcherCombo));
            // Another owner's combination is still taken while suspended.
            QCOMPARE(f.bind(claude, launcherCombo),
                     Error(HotkeyManager::AlreadyBound{launcherCombo, launcher}));
        }
        QVERIFY(!f.manager.isSuspended());
        QCOMPARE(f.held(), allThree);
        QVERIFY(f.desktop.press(launcherCombo));
        QVERIFY(f.desktop.press(claudeCombo));
        // The claude owner is counted under its original combination: the refused rebinding during
        // the suspension did not cost it that.
        QCOMPARE(f.presses, (QHash<QString, int>{{launcher, 1}, {claude, 1}}));
    }

    void nestedSuspensionsEndWithTheLast() {
        Fixture f;
        f.bindAllThree();
        // Held in optionals so that each suspension can be ended at a chosen moment, here the
        // first one before the second.
        auto outer = std::make_optional(f.manager.suspend());
        auto inner = std::make_optional(f.manager.suspend());
        outer.reset();
        QVERIFY(f.held().isEmpty());
        // Moving a suspension hands it over; the moved-from one ends nothing.
        HotkeyManager::Suspension moved = std::move(*inner);
        inner.reset();
        QVERIFY(f.held().isEmpty());
        // suspend() runs before the assignment ends the old suspension, so at least one is live
        // throughout and the keys are not taken again in between.
        moved = f.manager.suspend(); // the old one ends as the new one takes its place
        QVERIFY(f.manager.isSuspended());
        QVERIFY(f.held().isEmpty());
        { const HotkeyManager::Suspension gone = std::move(moved); }
        QCOMPARE(f.held(), allThree);
    }

    // A combination bound while suspended is checked with the desktop, then
    // released with the others and taken when they are.
    void bindingWhileSuspended() {
        Fixture f;
        f.desktop.holdElsewhere(otherCombo);
        f.bindAllThree();
        std::optional<HotkeyManager::Suspension> suspension = f.manager.suspend();
        // The refusal comes at once, not when the suspension ends, so the caller can still react
        // to it.
        QCOMPARE(f.bind(launcher, otherCombo), refused(HotkeyGrabber::badAccess));
        const KeyCombo commandJ{38, 0x100000};
        QCOMPARE(f.bind(launcher, commandJ), std::nullopt);
        QVERIFY(f.held().isEmpty());
        suspension.reset();
        QCOMPARE(f.held(), (QSet<KeyCombo>{commandJ, focusCombo, claudeCombo}));
        QVERIFY(f.desktop.press(commandJ));
        QCOMPARE(f.presses[launcher], 1);
    }

    // Another program may take a key while Orv let it go: that binding is
    // reported once and does nothing; the others are held again.
    void aRefusedRegrabIsReportedOnceAndTheOthersComeBack() {
        Fixture f;
        f.bindAllThree();
        QList<std::pair<QString, Error>> refusals;
        // Regrabs happen as a suspension ends, where no caller waits for a result, so their
        // failures arrive through this handler.
        f.manager.setRegrabFailureHandler(
            [&](const QString& owner, const KeyCombo& combo, const Error& error) {
                QCOMPARE(combo, focusCombo);
                refusals.append({owner, error});
            });
        {
            const HotkeyManager::Suspension suspension = f.manager.suspend();
            // Done while suspended, so the key is taken in the gap between release and regrab.
            f.desktop.holdElsewhere(focusCombo);
        }
        QCOMPARE(refusals.size(), 1);
        QCOMPARE(refusals.first().first, focus);
        QCOMPARE(refusals.first().second, refused(HotkeyGrabber::badAccess));
        QCOMPARE(f.held(), (QSet<KeyCombo>{launcherCombo, claudeCombo}));
        QVERIFY(!f.desktop.press(focusCombo));
        // The binding stays, with its combination but a null hotkey. Code that walks the bindings
        // must allow for that.
        QVERIFY(f.manager.bindings().at(focus).hotkey == nullptr);
        // A later suspension tries it again, and reports it again.
        { const HotkeyManager::Suspension again = f.manager.suspend(); }
        QCOMPARE(refusals.size(), 2);
        QCOMPARE(f.held(), (QSet<KeyCombo>{launcherCombo, claudeCombo}));
    }

    void aSuspensionMayOutliveTheManager() {
        FakeHotkeyGrabber desktop;
        HotkeyEventHandler handler{desktop};
        // Declared outside the manager's block so that it is still alive when the manager is gone.
        // Ending it then must neither reach for the manager nor take the launcher's key again.
        std::optional<HotkeyManager::Suspension> suspension;
        {
            HotkeyManager manager(handler);
            QCOMPARE(manager.registerHotkey(launcher, launcherCombo, [](quint32) {}), std::nullopt);
            suspension = manager.suspend();
        }
        suspension.reset();
        QVERIFY(desktop.registeredCombos().isEmpty());
    }

    void errorsAsText() {
        QCOMPARE(HotkeyManager::debugText(refused(10)),
                 QStringLiteral("registrationFailed(registerFailed(10))"));
        // The mask is printed in decimal: 1179648 is 0x120000.
        QCOMPARE(HotkeyManager::debugText(HotkeyManager::AlreadyBound{launcherCombo, launcher}),
                 QStringLiteral("alreadyBound(keyCode: 49, modifierMask: 1179648, ownerID: "
                                "orv.launcher.toggle)"));
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
ORV_TEST_MAIN(HotkeyManagerTest)
#include "tst_HotkeyManager.moc"
