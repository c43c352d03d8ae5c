// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/linux/X11HotkeyGrabber.h"
#include "Platform/linux/X11KeyboardLayout.h"
#include "Platform/linux/XcbReply.h"
#include "Shell/Hotkeys/HotkeyEventHandler.h"
#include "Shell/Hotkeys/HotkeyManager.h"
#include "X11TestClient.h"

#include <QHash>

#include <memory>

using namespace Orv;

namespace {

// Checks global hotkeys end to end on a real X display: combinations are bound through
// HotkeyManager, and a second X client, m_other, presses keys and competes for grabs. Each test
// gets a fresh chain of layout, grabber, handler, manager and other client. Bound actions count
// their runs per owner in m_presses, and tests poll those counts because key events arrive
// asynchronously. Locks and grabs are server state, so a test has to start with no lock set.
const QString launcher = QStringLiteral("orv.launcher.toggle");
const QString focus = QStringLiteral("orv.focus.toggle");
const QString claude = QStringLiteral("orv.claude.open");

// The modifier value is a sum of bits: 0x100000 Command plus 0x020000 Shift gives 0x120000. On X,
// Command becomes Ctrl, Control becomes Super and Option becomes Alt.
constexpr KeyCombo launcherCombo{49, 0x120000};  // Shift-Command-Space: Ctrl+Shift+Space
constexpr KeyCombo focusCombo{3, 0x0C0000};      // Control-Option-F: Super+Alt+F
constexpr KeyCombo claudeCombo{49, 0x0A0000};    // Option-Shift-Space: Alt+Shift+Space
constexpr KeyCombo commandOptionK{40, 0x180000}; // Ctrl+Alt+K

using OtherClient = Orv::Testing::X11TestClient;

} // namespace

class X11HotkeyGrabberTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(qGuiApp->nativeInterface<QNativeInterface::QX11Application>(),
                 "needs the X11 display of scripts/test.sh");
    }

    void init() {
        // Built in dependency order, each object from one made before it. The other client has to
        // be a separate X client, since the server refuses a grab only when a different client
        // holds it.
        m_layout = std::make_unique<X11KeyboardLayout>();
        m_grabber = std::make_unique<X11HotkeyGrabber>(*m_layout);
        m_handler = std::make_unique<HotkeyEventHandler>(*m_grabber);
        m_manager = std::make_unique<HotkeyManager>(*m_handler);
        m_other = std::make_unique<OtherClient>(*m_layout);
        // The same test object runs every test and data row, so old counts would carry over.
        m_presses.clear();
    }
    void cleanup() {
        // Takes the chain down from the top; the layout goes last because both the grabber and the
        // other client were built from it.
        m_manager.reset();
        m_handler.reset();
        m_grabber.reset();
        m_other.reset();
        m_layout.reset();
    }

    void defaultHotKeysFireWhateverTheLocks_data() {
        QTest::addColumn<QStringList>("locks");
        QTest::addColumn<quint16>("lockBits");
        QTest::newRow("no lock") << QStringList{} << quint16(0);
        // The expected bits assume a keymap with Num Lock on Mod2.
        QTest::newRow("Num Lock") << QStringList{QStringLiteral("NMLK")} << quint16(XCB_MOD_MASK_2);
        QTest::newRow("Caps Lock")
            << QStringList{QStringLiteral("CAPS")} << quint16(XCB_MOD_MASK_LOCK);
        QTest::newRow("both") << QStringList{QStringLiteral("NMLK"), QStringLiteral("CAPS")}
                              << quint16(XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK);
    }
    void defaultHotKeysFireWhateverTheLocks() {
        QFETCH(QStringList, locks);
        QFETCH(quint16, lockBits);
        // Locks are toggled, not set: one left on by an earlier row would be switched off here.
        QCOMPARE(m_other->modifierState(), quint16(0));
        QCOMPARE(bind(launcher, launcherCombo), std::nullopt);
        QCOMPARE(bind(focus, focusCombo), std::nullopt);
        QCOMPARE(bind(claude, claudeCombo), std::nullopt);
        for (const QString& lock : locks)
            m_other->toggle(qPrintable(lock));
        // A failed check returns early, so the guard does the second toggle that turns the locks
        // off again, while m_other still exists.
        const auto releaseLocks = qScopeGuard([&] {
            for (const QString& lock : locks)
                m_other->toggle(qPrintable(lock));
        });
        // Wait until the server reports the locks, or the presses could go out without them and
        // prove nothing.
        QTRY_COMPARE(m_other->modifierState(), lockBits);

        m_other->press(launcherCombo);
        m_other->press(focusCombo);
        m_other->press(claudeCombo);
        m_other->press(launcherCombo);
        // Comparing the whole hash also catches an action that ran for a press of another
        // combination.
        QTRY_COMPARE(m_presses, (QHash<QString, int>{{launcher, 2}, {focus, 1}, {claude, 1}}));
    }

    void comboHeldByAnotherClientIsRefusedAndTheOldBindingStays() {
        QCOMPARE(bind(launcher, launcherCombo), std::nullopt);
        // AC08 is the K key, so this takes Ctrl+Alt+K without any lock bit. X matches modifiers
        // exactly, which leaves the variants with locks free.
        QVERIFY(m_other->grab("AC08", XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
        const HotkeyManager::HotkeyManagerError refused = HotkeyManager::RegistrationFailed{
            {GlobalHotkey::HotkeyError::Kind::registerFailed, HotkeyGrabber::badAccess}};
        QCOMPARE(bind(launcher, commandOptionK), std::optional(refused));
        // The manager still lists the old combination, and the press below shows that its grab
        // works too.
        QCOMPARE(m_manager->bindings().at(launcher).combo, launcherCombo);

        m_other->press(launcherCombo);
        QTRY_COMPARE(m_presses.value(launcher), 1);
        // The lock variants grabbed before the refusal were let go again.
        QVERIFY(m_other->grab("AC08", XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_2));

        // With both foreign grabs gone the same request succeeds, and the launcher count goes from
        // 1 to 2.
        m_other->ungrab("AC08", XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
        m_other->ungrab("AC08", XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_2);
        QCOMPARE(bind(launcher, commandOptionK), std::nullopt);
        m_other->press(commandOptionK);
        QTRY_COMPARE(m_presses.value(launcher), 2);
    }

    void nothingFiresAfterUnregistering() {
        QCOMPARE(bind(launcher, launcherCombo), std::nullopt);
        QCOMPARE(bind(focus, focusCombo), std::nullopt);
        m_manager->unregister(launcher);
        m_other->press(launcherCombo);
        // Events arrive in order: once the later press is in, the first one
        // has been seen too.
        m_other->press(focusCombo);
        QTRY_COMPARE(m_presses.value(focus), 1);
        QCOMPARE(m_presses.value(launcher), 0);

        m_manager->unregisterAll();
        // No binding is left after unregisterAll, so a new one serves as the marker that the focus
        // press has been handled.
        QCOMPARE(bind(claude, claudeCombo), std::nullopt);
        m_other->press(focusCombo);
        m_other->press(claudeCombo);
        QTRY_COMPARE(m_presses.value(claude), 1);
        // Still 1 from the first half: the second focus press added nothing.
        QCOMPARE(m_presses.value(focus), 1);
    }

    // The server time of the press reaches the action: a window shown for it
    // needs that time to be given the keyboard.
    void theActionGetsTheServerTimeOfThePress() {
        QList<quint32> times;
        QCOMPARE(m_manager->registerHotkey(launcher, launcherCombo,
                                           [&](quint32 time) { times.append(time); }),
                 std::nullopt);
        m_other->press(launcherCombo);
        m_other->press(launcherCombo);
        // Both entries must be there before they are indexed below.
        QTRY_COMPARE(times.size(), 2);
        // Zero is X's CurrentTime, a placeholder and not the time of an event.
        QVERIFY(times[0] != 0);
        // Equal times are allowed, as two presses can fall within the same millisecond.
        QVERIFY(times[1] >= times[0]);
    }

    void movingAHotKeyReleasesTheOldGrab() {
        QCOMPARE(bind(launcher, launcherCombo), std::nullopt);
        QCOMPARE(bind(launcher, commandOptionK), std::nullopt);
        // Another client can now have the old combination.
        QVERIFY(m_other->grab("SPCE", XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
        m_other->ungrab("SPCE", XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT);
        m_other->press(commandOptionK);
        QTRY_COMPARE(m_presses.value(launcher), 1);
    }

private:
    std::optional<HotkeyManager::HotkeyManagerError> bind(const QString& owner,
                                                          const KeyCombo& combo) {
        // The action outlives this call, so it keeps its own copy of owner. An owner gets an entry
        // in m_presses only at its first press; std::nullopt as the result means the binding
        // succeeded.
        return m_manager->registerHotkey(owner, combo,
                                         [this, owner](quint32) { ++m_presses[owner]; });
    }

    std::unique_ptr<X11KeyboardLayout> m_layout;
    std::unique_ptr<X11HotkeyGrabber> m_grabber;
    std::unique_ptr<HotkeyEventHandler> m_handler;
    std::unique_ptr<HotkeyManager> m_manager;
    std::unique_ptr<OtherClient> m_other;
    QHash<QString, int> m_presses;
};

ORV_GUI_TEST_MAIN(X11HotkeyGrabberTest)
#include "tst_X11HotkeyGrabber.moc"
