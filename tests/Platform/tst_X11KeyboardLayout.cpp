// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/linux/X11KeyboardLayout.h"
#include "Shell/Hotkeys/KeyComboDisplay.h"

#include <QProcess>

using namespace Orv;

namespace {

// Switches the display's layout the way a desktop's layout switcher does.
bool setLayout(const QString& layout) {
    QProcess process;
    process.start(QStringLiteral("setxkbmap"), {layout});
    // False if the program can't be started, runs past 30 seconds, crashes or exits with an error.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

// Checks key lookups and display names against the server's live keymap. The layout belongs to the
// whole display, so the tests start from "us" and have to return to it.
class X11KeyboardLayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(qGuiApp->nativeInterface<QNativeInterface::QX11Application>(),
                 "needs the X11 display of scripts/test.sh");
        QVERIFY(setLayout(QStringLiteral("us")));
    }
    // Needed even though followsALayoutSwitch switches back itself: a failed check there returns
    // early and leaves the German layout on.
    void cleanupTestCase() { setLayout(QStringLiteral("us")); }

    void keycodesAndNamesOfTheServerKeymap() {
        X11KeyboardLayout layout;
        // These keycodes are the Linux key codes plus 8: A is 30 and gives 38, Space 57 gives 65,
        // Escape 1 gives 9.
        QCOMPARE(layout.keycode("AC01"), std::optional(38u));
        QCOMPARE(layout.keyName(38), std::optional(QByteArray("AC01")));
        QCOMPARE(layout.keycodeForVirtualKey(49), std::optional(65u)); // Space
        QCOMPARE(layout.virtualKeyForKeycode(9), std::optional(53u));  // Escape
        QCOMPARE(layout.keycode("NOPE"), std::nullopt);
        // X keycodes start at 8, so 0 never names a key.
        QCOMPARE(layout.keyName(0), std::nullopt);
    }

    void defaultHotKeysOnAUsLayout() {
        X11KeyboardLayout layout;
        QCOMPARE(keyComboDisplayString({3, 0x0C0000}, layout), QStringLiteral("⌃⌥F"));
        QCOMPARE(keyComboDisplayString({49, 0x120000}, layout), QStringLiteral("⇧⌘Space"));
        // A key without a name falls back to its number, and modifiers of 0 add no symbols.
        QCOMPARE(keyComboDisplayString({71, 0}, layout), QStringLiteral("Key 71"));
        // The bare character is lower case; the display string above shows the same key as a
        // capital.
        QCOMPARE(keyboardLayoutCharacter(3, layout), std::optional(QStringLiteral("f")));
        QCOMPARE(keyboardLayoutCharacter(122, layout), std::nullopt); // F1
        QCOMPARE(keyboardLayoutCharacter(76, layout), std::nullopt);  // keypad Enter
    }

    // The keymap is cached; a layout switch must still show on the next call.
    void followsALayoutSwitch() {
        X11KeyboardLayout layout;
        // This first read also fills the cache, so the switch below has something stale to
        // replace.
        QCOMPARE(layout.character("AD06"), std::optional(QStringLiteral("y")));
        QVERIFY(setLayout(QStringLiteral("de")));
        // Polled, because news of the switch may reach this process after setxkbmap has exited.
        QTRY_COMPARE(layout.character("AD06"), std::optional(QStringLiteral("z")));
        // Virtual key 16 is the same physical key as AD06, now looked up by the other route.
        QCOMPARE(keyName(16, layout), QStringLiteral("Z"));
        QCOMPARE(keyName(41, layout), QStringLiteral("Ö"));
        QVERIFY(setLayout(QStringLiteral("us")));
        QTRY_COMPARE(layout.character("AD06"), std::optional(QStringLiteral("y")));
    }
};

ORV_GUI_TEST_MAIN(X11KeyboardLayoutTest)
#include "tst_X11KeyboardLayout.moc"
