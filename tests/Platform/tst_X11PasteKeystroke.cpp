// SPDX-License-Identifier: GPL-3.0-or-later
// The paste keystroke on the Xvfb display: a focused window gets exactly
// Ctrl+V, and pastes the clipboard, while Shift is still held from the hot
// key.

#include "OrvTest.h"
#include "Platform/linux/X11KeyboardLayout.h"
#include "Platform/linux/X11PasteKeystroke.h"
#include "Platform/linux/XcbReply.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

using namespace Orv;

namespace {

// Pastes on Ctrl+V and remembers every other V it was sent.
class PasteTarget final : public QWindow {
public:
    QString text;
    QList<Qt::KeyboardModifiers> otherV;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_V)
            return;
        if (event->modifiers() == Qt::ControlModifier)
            text += QGuiApplication::clipboard()->text();
        else
            otherV.append(event->modifiers());
    }
};

// The user's hands: a second X connection that holds keys through XTest.
class Keyboard {
public:
    Keyboard()
        : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~Keyboard() { xcb_disconnect(m_connection); }

    void send(quint8 type, quint8 keycode) {
        xcb_test_fake_input(m_connection, type, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    bool isDown(quint8 keycode) {
        const auto keys =
            xcbReplyOrNone(m_connection, xcb_query_keymap(m_connection), xcb_query_keymap_reply);
        return keys && (keys->keys[keycode / 8] & (1 << (keycode % 8)));
    }

private:
    xcb_connection_t* m_connection;
};

} // namespace

class X11PasteKeystrokeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pastesWhileShiftIsHeld() {
        X11KeyboardLayout layout;
        const auto shift = layout.keycode("LFSH");
        QVERIFY(shift);
        QGuiApplication::clipboard()->setText(u"pasted from Orv"_qs);
        PasteTarget window;
        window.resize(200, 100);
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        Keyboard keyboard;
        keyboard.send(XCB_KEY_PRESS, quint8(*shift));
        QVERIFY(keyboard.isDown(quint8(*shift)));
        X11PasteKeystroke(layout).postPasteKeystroke();

        QTRY_COMPARE(window.text, u"pasted from Orv"_qs);
        QCOMPARE(window.otherV, QList<Qt::KeyboardModifiers>());
        QVERIFY(!keyboard.isDown(quint8(*shift)));
        const auto control = layout.keycode("LCTL");
        QVERIFY(control);
        QVERIFY(!keyboard.isDown(quint8(*control)));
    }
};

ORV_GUI_TEST_MAIN(X11PasteKeystrokeTest)
#include "tst_X11PasteKeystroke.moc"
