// SPDX-License-Identifier: GPL-3.0-or-later
// The paste keys by window class: terminals paste on Ctrl+Shift+V, xterm and
// urxvt the selection on Shift+Insert, every other program on Ctrl+V.

#include "OrvTest.h"
#include "Platform/PasteTarget.h"

using namespace Qt::StringLiterals;
using namespace Orv;

// Tests two steps that must agree: the choice of paste keys from the two strings of WM_CLASS, and
// the question whether those keys read the primary selection. The rows of the data function each
// give an instance, a class and the expected keys; the test function runs once for each row and
// checks both steps against the same expected value.
Q_DECLARE_METATYPE(Orv::PasteTarget::Keys)

class PasteTargetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keysByWindowClass_data() {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<PasteTarget::Keys>("keys");
        using Keys = PasteTarget::Keys;
        // As the programs set WM_CLASS.
        QTest::newRow("xterm") << u"xterm"_s << u"XTerm"_s << Keys::ShiftInsert;
        // The instance is whatever the user passed, so the class must decide: "work" with "XTerm"
        // still gives Shift+Insert.
        QTest::newRow("xterm named by -name") << u"work"_s << u"XTerm"_s << Keys::ShiftInsert;
        QTest::newRow("urxvt") << u"urxvt"_s << u"URxvt"_s << Keys::ShiftInsert;
        QTest::newRow("gnome-terminal")
            << u"gnome-terminal-server"_s << u"Gnome-terminal"_s << Keys::ControlShiftV;
        QTest::newRow("tilix") << u"tilix"_s << u"Tilix"_s << Keys::ControlShiftV;
        QTest::newRow("xfce4-terminal")
            << u"xfce4-terminal"_s << u"Xfce4-terminal"_s << Keys::ControlShiftV;
        QTest::newRow("terminator") << u"terminator"_s << u"Terminator"_s << Keys::ControlShiftV;
        QTest::newRow("konsole") << u"konsole"_s << u"konsole"_s << Keys::ControlShiftV;
        QTest::newRow("kitty") << u"kitty"_s << u"kitty"_s << Keys::ControlShiftV;
        QTest::newRow("alacritty") << u"Alacritty"_s << u"Alacritty"_s << Keys::ControlShiftV;
        QTest::newRow("st") << u"st-256color"_s << u"st-256color"_s << Keys::ControlShiftV;
        QTest::newRow("wezterm") << u"org.wezfurlong.wezterm"_s << u"org.wezfurlong.wezterm"_s
                                 << Keys::ControlShiftV;
        QTest::newRow("a text editor") << u"gedit"_s << u"Gedit"_s << Keys::ControlV;
        QTest::newRow("a browser") << u"Navigator"_s << u"firefox"_s << Keys::ControlV;
        // A match on the beginning of a name would fail here: "xterminal-notes" starts with
        // "xterm", yet must get Ctrl+V.
        QTest::newRow("a name that only starts like a terminal's")
            << u"xterminal-notes"_s << u"Xterminal-notes"_s << Keys::ControlV;
        // Null strings stand for a window that sets no class; they must fall through to the
        // default keys.
        QTest::newRow("no class") << QString() << QString() << Keys::ControlV;
    }
    void keysByWindowClass() {
        QFETCH(QString, instance);
        QFETCH(QString, windowClass);
        QFETCH(PasteTarget::Keys, keys);
        QCOMPARE(PasteTarget::keysForWindowClass(instance, windowClass), keys);
        // Shift+Insert alone reads the primary selection, so the expected answer follows from the
        // row's keys: true for the xterm row, false for gedit. A failed comparison above returns
        // first, and this part is then not reached.
        const PasteTarget target{1, keys};
        QCOMPARE(target.readsPrimary(), keys == PasteTarget::Keys::ShiftInsert);
    }
};

ORV_TEST_MAIN(PasteTargetTest)
#include "tst_PasteTarget.moc"
