// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Keyboard/KeyMap.h"
#include "OrvTest.h"

#include <QSet>

using namespace Orv;

// The first two tests sweep codes 0 to 255 and check the map against itself; the data-driven ones
// pin single keys to fixed answers. Both are needed: a map with two names swapped in both
// directions would pass the sweeps.
class KeyMapTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each place has one name and each name one place, or a stored hot key
    // would be grabbed on one key and shown or recorded as another.
    void everyKeyCodeAndNameMapBothWays() {
        // Holds the names met so far, so that a second code with the same name fails on the spot,
        // with that name as the message.
        QSet<QByteArray> names;
        int mapped = 0;
        for (quint32 code = 0; code < 256; ++code) {
            const auto name = KeyMap::xkbKeyName(code);
            if (!name)
                continue;
            ++mapped;
            QVERIFY2(!names.contains(*name), name->constData());
            names.insert(*name);
            QCOMPARE(KeyMap::virtualKeyCode(*name), std::optional(code));
        }
        // Codes without a name are skipped above, so a map that knows no key at all would run
        // through the loop unchecked. This count makes it fail.
        QVERIFY(mapped > 100);
        QCOMPARE(KeyMap::virtualKeyCode("NOPE"), std::nullopt);
    }

    void everyQtKeyLeadsBackToItsKey() {
        for (quint32 code = 0; code < 256; ++code) {
            const auto qtKey = KeyMap::qtKey(code);
            if (!qtKey)
                continue;
            // The keypad flag has to come from the code itself, since Qt gives the main and the
            // keypad digit the same key: `Key_1` leads to 0x53 with the flag and to 0x12 without
            // it.
            QCOMPARE(KeyMap::virtualKeyCodeForQtKey(*qtKey, KeyMap::isKeypadKey(code)),
                     std::optional(code));
        }
    }

    void placesOfKnownKeys_data() {
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<QByteArray>("xkbName");
        // The XKB names stand for places, not letters, so the labels hold for a US layout: AD01 is
        // Q there and A on a French keyboard.
        QTest::newRow("A") << 0u << QByteArray("AC01");
        QTest::newRow("F") << 3u << QByteArray("AC04");
        QTest::newRow("V") << 9u << QByteArray("AB04");
        QTest::newRow("Q") << 12u << QByteArray("AD01");
        QTest::newRow("Space") << 49u << QByteArray("SPCE");
        QTest::newRow("Escape") << 53u << QByteArray("ESC");
        QTest::newRow("grave") << 50u << QByteArray("TLDE");
        QTest::newRow("keypad clear") << 71u << QByteArray("NMLK");
        QTest::newRow("F1") << 122u << QByteArray("FK01");
        QTest::newRow("forward delete") << 117u << QByteArray("DELE");
        QTest::newRow("up") << 126u << QByteArray("UP");
    }
    void placesOfKnownKeys() {
        QFETCH(quint32, keyCode);
        QFETCH(QByteArray, xkbName);
        QCOMPARE(KeyMap::xkbKeyName(keyCode), std::optional(xkbName));
    }

    void unknownKeyCodesHaveNoPlace() {
        // The first four lie inside the swept range as gaps in the map. The last two lie beyond
        // 255, where a lookup must answer none and neither read past a table nor cut the number
        // down: 70000 cut to eight bits would be 112.
        for (const quint32 code : {52u, 63u, 108u, 127u, 65535u, 70000u})
            QCOMPARE(KeyMap::xkbKeyName(code), std::nullopt);
    }

    void qtKeysToPlaces_data() {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<int>("expected"); // -1: none
        QTest::newRow("letter") << int(Qt::Key_A) << false << 0;
        // Qt reports the symbol typed, not the key, so `Key_Exclam` has to lead to the same place
        // as `Key_1` on the main block, 0x12.
        QTest::newRow("shifted digit") << int(Qt::Key_Exclam) << false << 0x12;
        QTest::newRow("shifted 8 is not the keypad's *") << int(Qt::Key_Asterisk) << false << 0x1C;
        QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << true << 0x43;
        QTest::newRow("keypad 1") << int(Qt::Key_1) << true << 0x53;
        QTest::newRow("main 1") << int(Qt::Key_1) << false << 0x12;
        QTest::newRow("Enter without the keypad flag") << int(Qt::Key_Enter) << false << 0x4C;
        QTest::newRow("keypad Home without Num Lock") << int(Qt::Key_Home) << true << 0x73;
        // Qt turns Tab with Shift held into a key of its own, which still has to find the Tab key.
        QTest::newRow("Shift-Tab") << int(Qt::Key_Backtab) << false << 0x30;
        QTest::newRow("question mark") << int(Qt::Key_Question) << false << 0x2C;
        QTest::newRow("greater") << int(Qt::Key_Greater) << false << 0x2F;
        QTest::newRow("Print has no place") << int(Qt::Key_Print) << false << -1;
    }
    void qtKeysToPlaces() {
        QFETCH(int, qtKey);
        QFETCH(bool, keypad);
        QFETCH(int, expected);
        const auto code = KeyMap::virtualKeyCodeForQtKey(qtKey, keypad);
        // None becomes -1 so that it fits the int column; 0 would not do, as it is the code of the
        // A key.
        QCOMPARE(code ? int(*code) : -1, expected);
    }
};

ORV_TEST_MAIN(KeyMapTest)
#include "tst_KeyMap.moc"
