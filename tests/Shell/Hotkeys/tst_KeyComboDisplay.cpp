// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/fake/FakeKeyboardLayout.h"
#include "Shell/Hotkeys/KeyComboDisplay.h"

using namespace Orv;

namespace {

// "NAME=c" sets what key NAME types, "NAME=" makes it type nothing and
// "-NAME" takes the key off the keyboard.
FakeKeyboardLayout usLayoutWith(const QStringList& changes) {
    // Changes apply in list order to one layout, so a later entry works on what the earlier ones
    // left. An empty list returns the plain US layout.
    FakeKeyboardLayout layout = FakeKeyboardLayout::usEnglish();
    for (const QString& change : changes) {
        // Removal is tested first and skips the rest of the loop body, so the text after the minus
        // is used whole as the name and is not split at "=".
        if (change.startsWith(QLatin1Char('-'))) {
            layout.removeKey(change.mid(1).toLatin1());
            continue;
        }
        const auto name = change.section(QLatin1Char('='), 0, 0).toLatin1();
        // A key the layout already has keeps its keycode, so only what it types changes. A name
        // without a keycode is given 200, and two such names in one list would both be given it.
        const auto keycode = layout.keycode(name).value_or(200);
        // Everything after the first "=" is the text: "AC10=ö" gives "ö" and "AD11=" gives an
        // empty string, which is how a row makes a key type nothing.
        layout.setKey(name, keycode, change.section(QLatin1Char('='), 1));
    }
    return layout;
}

} // namespace

class KeyComboDisplayTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void displayString_data() {
        // QtTest matches column types exactly, so the rows write 49u for quint32 and quint64(...)
        // for the mask. A plain int would fail as the wrong type when the row is filled.
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint64>("modifierMask");
        QTest::addColumn<QStringList>("layoutChanges");
        QTest::addColumn<QString>("expected");
        const QStringList us;
        // The three default hot keys.
        QTest::newRow("launcher") << 49u << quint64(0x120000) << us
                                  << QStringLiteral("Ctrl+Shift+Space");
        // 0x0A0000 is 0x080000 (Alt) plus 0x020000 (Shift).
        QTest::newRow("claude") << 49u << quint64(0x0A0000) << us
                                << QStringLiteral("Alt+Shift+Space");
        QTest::newRow("focus") << 3u << quint64(0x0C0000) << us << QStringLiteral("Alt+Super+F");
        QTest::newRow("all four") << 0u << quint64(0x1E0000) << us
                                  << QStringLiteral("Ctrl+Alt+Shift+Super+A");
        QTest::newRow("no modifier") << 3u << quint64(0) << us << QStringLiteral("F");
        // 0x810000 is 0x800000 plus 0x010000. Neither bit has a name, so no prefix and no stray
        // "+" may appear.
        QTest::newRow("ignored bits only (Caps Lock, Fn)")
            << 49u << quint64(0x810000) << us << QStringLiteral("Space");
        // Of 0x100000, 0x010000 and 0x000100 only the first is named, so the mask must be tested
        // bit by bit and not compared as a whole.
        QTest::newRow("ignored bits beside Command")
            << 9u << quint64(0x110100) << us << QStringLiteral("Ctrl+V");
        // Fixed names come before the layout.
        QTest::newRow("Return") << 36u << quint64(0) << us << QStringLiteral("Return");
        QTest::newRow("Tab") << 48u << quint64(0) << us << QStringLiteral("Tab");
        QTest::newRow("Backspace") << 51u << quint64(0) << us << QStringLiteral("Backspace");
        QTest::newRow("Escape") << 53u << quint64(0) << us << QStringLiteral("Esc");
        QTest::newRow("forward delete") << 117u << quint64(0) << us << QStringLiteral("Delete");
        QTest::newRow("left") << 123u << quint64(0) << us << QStringLiteral("←");
        QTest::newRow("up") << 126u << quint64(0) << us << QStringLiteral("↑");
        QTest::newRow("F1") << 122u << quint64(0) << us << QStringLiteral("F1");
        QTest::newRow("F5") << 96u << quint64(0) << us << QStringLiteral("F5");
        QTest::newRow("F12") << 111u << quint64(0) << us << QStringLiteral("F12");
        // If the layout were asked first, this key would show as a blank.
        QTest::newRow("Space although the layout types one")
            << 49u << quint64(0) << QStringList{QStringLiteral("SPCE= ")}
            << QStringLiteral("Space");
        // Then the layout's character, in upper case.
        QTest::newRow("punctuation") << 44u << quint64(0x100000) << us << QStringLiteral("Ctrl+/");
        QTest::newRow("digit") << 18u << quint64(0) << us << QStringLiteral("1");
        QTest::newRow("German layout: Z where US has Y")
            << 16u << quint64(0) << QStringList{QStringLiteral("AD06=z")} << QStringLiteral("Z");
        // The upper-casing has to reach beyond ASCII: "ö" becomes "Ö".
        QTest::newRow("German umlaut")
            << 41u << quint64(0) << QStringList{QStringLiteral("AC10=ö")} << QStringLiteral("Ö");
        // Then "Key " and the code.
        QTest::newRow("keypad clear types nothing")
            << 71u << quint64(0) << us << QStringLiteral("Key 71");
        // An empty text from the layout falls through to the key code, and the modifiers still
        // stand in front of it.
        QTest::newRow("dead key") << 33u << quint64(0x100000)
                                  << QStringList{QStringLiteral("AD11=")}
                                  << QStringLiteral("Ctrl+Key 33");
        // The layout does give a character here, but a carriage return cannot be shown, so it
        // counts as no character.
        QTest::newRow("control character")
            << 76u << quint64(0) << QStringList{QStringLiteral("KPEN=\r")}
            << QStringLiteral("Key 76");
        QTest::newRow("ISO key beside left Shift")
            << 10u << quint64(0) << us << QStringLiteral("<");
        // Code 0 is a real key, the A of the US layout, so it must not be taken for "no key".
        QTest::newRow("key missing from the keyboard")
            << 0u << quint64(0) << QStringList{QStringLiteral("-AC01")} << QStringLiteral("Key 0");
        QTest::newRow("code no key has")
            << 52u << quint64(0x20000) << us << QStringLiteral("Shift+Key 52");
        // 65536 cut to 16 bits would be 0 and would wrongly show as "A".
        QTest::newRow("code past 16 bits")
            << 65536u << quint64(0) << us << QStringLiteral("Key 65536");
    }
    void displayString() {
        QFETCH(quint32, keyCode);
        QFETCH(quint64, modifierMask);
        QFETCH(QStringList, layoutChanges);
        QFETCH(QString, expected);
        // The layout is built anew for each row, so a key removed in one row is back in the next.
        const FakeKeyboardLayout layout = usLayoutWith(layoutChanges);
        QCOMPARE(keyComboDisplayString({keyCode, modifierMask}, layout), expected);
    }

    // Every subset of the modifiers names the keys pressed, in one order:
    // Ctrl (stored as Command), Alt (Option), Shift, Super (Control).
    void modifierOrderIsFixed() {
        const FakeKeyboardLayout layout = FakeKeyboardLayout::usEnglish();
        // The table is in display order, and entry i belongs to bit i of the subset number below.
        const std::pair<quint64, QString> modifiers[] = {
            {KeyCombo::Command, QStringLiteral("Ctrl+")},
            {KeyCombo::Option, QStringLiteral("Alt+")},
            {KeyCombo::Shift, QStringLiteral("Shift+")},
            {KeyCombo::Control, QStringLiteral("Super+")},
        };
        // Subset 5 has bits 0 and 2 set, so the mask is Command with Shift and the expected text
        // is "Ctrl+Shift+A". Subset 0 expects the bare "A".
        for (int subset = 0; subset < 16; ++subset) {
            quint64 mask = 0;
            QString glyphs;
            // Set the bits from the highest down, the reverse of display order.
            for (int i = 3; i >= 0; --i) {
                if (subset & (1 << i))
                    mask |= modifiers[i].first;
            }
            for (int i = 0; i < 4; ++i) {
                if (subset & (1 << i))
                    glyphs += modifiers[i].second;
            }
            QCOMPARE(keyComboDisplayString({0, mask}, layout), glyphs + QStringLiteral("A"));
        }
    }

    // The log names a combination without the current layout.
    void textOnTheUSLayout_data() {
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint64>("modifierMask");
        QTest::addColumn<QString>("expected");
        QTest::newRow("launcher") << 49u << quint64(0x120000) << QStringLiteral("Ctrl+Shift+Space");
        QTest::newRow("letter") << 40u << quint64(0x180000) << QStringLiteral("Ctrl+Alt+K");
        QTest::newRow("digit") << 18u << quint64(0x100000) << QStringLiteral("Ctrl+1");
        QTest::newRow("fixed name") << 122u << quint64(0x040000) << QStringLiteral("Super+F1");
        QTest::newRow("code no key has") << 52u << quint64(0) << QStringLiteral("Key 52");
    }
    // The function tested here takes no layout argument, so its text cannot change with the
    // keyboard in use. The rows still expect the same order of modifiers, fixed names and "Key "
    // fallback as the display string.
    void textOnTheUSLayout() {
        QFETCH(quint32, keyCode);
        QFETCH(quint64, modifierMask);
        QFETCH(QString, expected);
        QCOMPARE(keyComboTextOnUSLayout({keyCode, modifierMask}), expected);
    }

    // The character comes back in lower case, so the upper-casing belongs to the display string.
    // Key 122 has the fixed name F1 but types nothing, and a layout without keys yields nothing
    // even for a letter key.
    void layoutCharacterIsAsTyped() {
        const FakeKeyboardLayout layout = FakeKeyboardLayout::usEnglish();
        QCOMPARE(keyboardLayoutCharacter(3, layout), std::optional(QStringLiteral("f")));
        QCOMPARE(keyboardLayoutCharacter(122, layout), std::nullopt);
        QCOMPARE(keyboardLayoutCharacter(3, FakeKeyboardLayout()), std::nullopt);
    }
};

ORV_TEST_MAIN(KeyComboDisplayTest)
#include "tst_KeyComboDisplay.moc"
