// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "QmlViewFixture.h"
#include "ViewKit/ShortcutText.h"

#include <QtQml/qqmlextensionplugin.h>

// Checks the text shown for a keyboard shortcut, first from the function that turns modifier bits
// and a key code into a label, then from the QML badge that displays it. A table covers all
// sixteen modifier combinations with one letter and then keys that need a name, a symbol or
// special care. The badge test changes properties of a live item and expects text and width to
// follow.
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using Orv::ShortcutText;

class ShortcutTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void label_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");

        // Every subset of the four modifiers, named as the keys the user
        // presses and always in the order Ctrl, Alt, Shift, Super, whatever
        // the bits' order.
        const struct {
            Qt::KeyboardModifier modifier;
            QString name;
        } names[] = {{Qt::ControlModifier, u"Ctrl+"_qs},
                     {Qt::AltModifier, u"Alt+"_qs},
                     {Qt::ShiftModifier, u"Shift+"_qs},
                     {Qt::MetaModifier, u"Super+"_qs}};
        // Each bit of the counter switches one entry of the table on. Subset 5 is binary 0101, so
        // entries 0 and 2 are taken and "Ctrl+Shift+K" is expected; subset 0 gives just "K".
        for (int subset = 0; subset < 16; ++subset) {
            int modifiers = 0;
            QString expected;
            for (int bit = 0; bit < 4; ++bit) {
                if (subset & (1 << bit)) {
                    modifiers |= names[bit].modifier;
                    expected += names[bit].name;
                }
            }
            // Only the row's name uses this; the expected label for subset 0 stays free of any
            // prefix.
            const QString row = expected.isEmpty() ? u"no modifier"_qs : expected;
            QTest::addRow("%sK", qPrintable(row)) << modifiers << int(Qt::Key_K) << expected + u'K';
        }

        const int command = Qt::ControlModifier;
        const int shiftCommand = Qt::ShiftModifier | Qt::ControlModifier;
        QTest::newRow("return") << shiftCommand << int(Qt::Key_Return) << u"Ctrl+Shift+↵"_qs;
        // Return and the keypad's Enter are different key codes in Qt but share one symbol.
        QTest::newRow("keypad enter") << 0 << int(Qt::Key_Enter) << u"↵"_qs;
        QTest::newRow("backspace") << 0 << int(Qt::Key_Backspace) << u"Backspace"_qs;
        QTest::newRow("ctrl backspace")
            << command << int(Qt::Key_Backspace) << u"Ctrl+Backspace"_qs;
        QTest::newRow("forward delete") << 0 << int(Qt::Key_Delete) << u"Delete"_qs;
        QTest::newRow("escape") << 0 << int(Qt::Key_Escape) << u"Esc"_qs;
        QTest::newRow("tab") << command << int(Qt::Key_Tab) << u"Ctrl+Tab"_qs;
        QTest::newRow("all four with space")
            << int(Qt::MetaModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier)
            << int(Qt::Key_Space) << u"Ctrl+Alt+Shift+Super+Space"_qs;
        QTest::newRow("arrow") << command << int(Qt::Key_Up) << u"Ctrl+↑"_qs;
        QTest::newRow("arrows left and right")
            << int(Qt::AltModifier) << int(Qt::Key_Left) << u"Alt+←"_qs;
        QTest::newRow("digit") << shiftCommand << int(Qt::Key_8) << u"Ctrl+Shift+8"_qs;
        QTest::newRow("punctuation") << command << int(Qt::Key_Comma) << u"Ctrl+,"_qs;
        // The key code is that of the capital letter, and the label must show the letter itself
        // and not a key name.
        QTest::newRow("non-ASCII letter upper-cased")
            << command << int(Qt::Key_Adiaeresis) << u"Ctrl+Ä"_qs;
        QTest::newRow("function key") << 0 << int(Qt::Key_F5) << u"F5"_qs;
        // Qt sets this flag for keys on the keypad. It is not a key the user holds, so it must
        // leave no trace in the label.
        QTest::newRow("keypad flag ignored")
            << int(Qt::KeypadModifier | Qt::ControlModifier) << int(Qt::Key_1) << u"Ctrl+1"_qs;
        // A key of 0 adds nothing, so the label ends with the plus sign of the last modifier.
        QTest::newRow("no key") << command << 0 << u"Ctrl+"_qs;
    }
    void label() {
        QFETCH(int, modifiers);
        QFETCH(int, key);
        QFETCH(QString, expected);
        QCOMPARE(ShortcutText::label(modifiers, key), expected);
    }

    void theBadgeShowsItsLabelAndFollowsItsKey() {
        Orv::Testing::QmlViewFixture view;
        QVERIFY2(
            view.load("import Orv.ViewKit\nShortcutBadge {}",
                      {{u"modifiers"_qs, int(Qt::ControlModifier)}, {u"key"_qs, int(Qt::Key_K)}}),
            qPrintable(view.errors()));
        QQuickItem* label = view.find(u"orv.shortcutBadge.label"_qs);
        QVERIFY(label);
        QCOMPARE(label->property("text").toString(), u"Ctrl+K"_qs);
        // Plain text keeps a label such as "Ctrl+<" from being read as markup.
        QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
        // Kept for the comparison at the end: "Ctrl+Shift+Space" needs more room than "Ctrl+K",
        // and the badge has to grow with it.
        const qreal narrow = view.root()->implicitWidth();
        // Key and modifiers change one after the other, and the label must follow both. The text
        // is read without waiting, so the bindings have to update at once.
        view.root()->setProperty("key", int(Qt::Key_Space));
        view.root()->setProperty("modifiers", int(Qt::ShiftModifier | Qt::ControlModifier));
        QCOMPARE(label->property("text").toString(), u"Ctrl+Shift+Space"_qs);
        QVERIFY(view.root()->implicitWidth() > narrow);
    }
};

ORV_GUI_TEST_MAIN(ShortcutTextTest)
#include "tst_ShortcutText.moc"
