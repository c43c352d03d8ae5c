// SPDX-License-Identifier: GPL-3.0-or-later
// The paste keystroke on the Xvfb display: a focused window gets exactly
// Ctrl+V, and pastes the clipboard, while Shift is still held from the hot
// key; the keys follow the window's class; a real xterm gets a text and a
// file's path through the paste the commands share.

#include "Core/Async/SystemClock.h"
#include "OrvTest.h"
#include "Platform/PasteServices.h"
#include "Platform/linux/LinuxClipboard.h"
#include "Platform/linux/X11KeyboardLayout.h"
#include "Platform/linux/X11PasteKeystroke.h"
#include "Platform/linux/X11WindowSystem.h"
#include "Platform/linux/XcbReply.h"
#include "X11TestClient.h"
#include "XtermCat.h"

#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QKeyEvent>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

using namespace Orv;

namespace {

// Pastes on Ctrl+V and remembers every other V it was sent, and every
// Insert.
class PasteWindow final : public QWindow {
public:
    QString text;
    QList<Qt::KeyboardModifiers> otherV;
    QList<Qt::KeyboardModifiers> inserts;

    bool showFocused() {
        resize(200, 100);
        show();
        requestActivate();
        return QTest::qWaitForWindowActive(this);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Insert)
            inserts.append(event->modifiers());
        if (event->key() != Qt::Key_V)
            return;
        if (event->modifiers() == Qt::ControlModifier)
            text += QGuiApplication::clipboard()->text();
        else
            otherV.append(event->modifiers());
    }
};

// Gives a window of this process another WM_CLASS, as another program's.
void setWindowClass(const QWindow& window, const QByteArray& instance, const QByteArray& name) {
    auto* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const QByteArray value = instance + '\0' + name + '\0';
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                        XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, quint32(value.size()),
                        value.constData());
    xcb_flush(connection);
}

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
        PasteWindow window;
        QVERIFY(window.showFocused());

        Keyboard keyboard;
        keyboard.send(XCB_KEY_PRESS, quint8(*shift));
        QVERIFY(keyboard.isDown(quint8(*shift)));
        X11WindowSystem windows;
        X11PasteKeystroke(layout, windows).postPasteKeystroke(Orv::PasteTarget::Keys::ControlV);

        QTRY_COMPARE(window.text, u"pasted from Orv"_qs);
        QCOMPARE(window.otherV, QList<Qt::KeyboardModifiers>());
        QVERIFY(!keyboard.isDown(quint8(*shift)));
        const auto control = layout.keycode("LCTL");
        QVERIFY(control);
        QVERIFY(!keyboard.isDown(quint8(*control)));
    }

    // The window with the keyboard is named with the keys its class pastes
    // on, and gets exactly those keys.
    void theKeysFollowTheWindowsClass_data() {
        QTest::addColumn<QByteArray>("instance");
        QTest::addColumn<QByteArray>("windowClass");
        QTest::addColumn<int>("keys");
        QTest::newRow("a text editor")
            << QByteArray("gedit") << QByteArray("Gedit") << int(Orv::PasteTarget::Keys::ControlV);
        QTest::newRow("a VTE terminal")
            << QByteArray("gnome-terminal-server") << QByteArray("Gnome-terminal")
            << int(Orv::PasteTarget::Keys::ControlShiftV);
        QTest::newRow("xterm") << QByteArray("xterm") << QByteArray("XTerm")
                               << int(Orv::PasteTarget::Keys::ShiftInsert);
    }
    void theKeysFollowTheWindowsClass() {
        QFETCH(QByteArray, instance);
        QFETCH(QByteArray, windowClass);
        QFETCH(int, keys);
        X11KeyboardLayout layout;
        X11WindowSystem windows;
        X11PasteKeystroke keystroke(layout, windows);
        QGuiApplication::clipboard()->setText(u"pasted"_qs);
        PasteWindow window;
        QVERIFY(window.showFocused());
        setWindowClass(window, instance, windowClass);

        // Qt calls a window active before the server's focus is on it.
        QTRY_VERIFY(keystroke.pasteTarget() &&
                    keystroke.pasteTarget()->window == quintptr(window.winId()));
        const auto target = keystroke.pasteTarget();
        QVERIFY(target);
        QCOMPARE(int(target->keys), keys);
        keystroke.postPasteKeystroke(target->keys);

        using Keys = Orv::PasteTarget::Keys;
        const Qt::KeyboardModifiers controlShift = Qt::ControlModifier | Qt::ShiftModifier;
        switch (Keys(keys)) {
        case Keys::ControlV:
            QTRY_COMPARE(window.text, u"pasted"_qs);
            break;
        case Keys::ControlShiftV:
            QTRY_COMPARE(window.otherV, QList<Qt::KeyboardModifiers>{controlShift});
            break;
        case Keys::ShiftInsert:
            QTRY_COMPARE(window.inserts, QList<Qt::KeyboardModifiers>{Qt::ShiftModifier});
            break;
        }
        // Nothing else came: a window answers keys in order, so one more
        // key after them is the next it sees.
        keystroke.postPasteKeystroke(Keys::ControlV);
        QTRY_COMPARE(window.text, u"pasted"_qs.repeated(Keys(keys) == Keys::ControlV ? 2 : 1));
        QCOMPARE(window.otherV.size(), Keys(keys) == Keys::ControlShiftV ? 1 : 0);
        QCOMPARE(window.inserts.size(), Keys(keys) == Keys::ShiftInsert ? 1 : 0);
    }

    // Without a window holding the keyboard there is nowhere to paste.
    void noTargetWhileTheKeyboardIsNowhere() {
        X11KeyboardLayout layout;
        X11WindowSystem windows;
        Orv::Testing::X11TestClient user(layout);
        user.setInputFocus(XCB_NONE);
        QCOMPARE(X11PasteKeystroke(layout, windows).pasteTarget(), std::nullopt);
    }

    // The paste the clipboard and snippet commands share, into a real xterm:
    // a text and a file's path arrive as typed text.
    void aPasteReachesXterm_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("a text") << int(ClipboardContent::Kind::Text) << u"echo caf\u00e9"_qs;
        QTest::newRow("a file's path")
            << int(ClipboardContent::Kind::File) << u"/tmp/notes and plans.txt"_qs;
    }
    void aPasteReachesXterm() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        X11KeyboardLayout layout;
        X11WindowSystem windows;
        X11PasteKeystroke keystroke(layout, windows);
        LinuxClipboard clipboard;
        SystemClock clock;
        Orv::Testing::XtermCat xterm;
        QVERIFY(xterm.start(Orv::Testing::XtermCat::Input::Immediate));
        QTRY_VERIFY_WITH_TIMEOUT(keystroke.pasteTarget() && keystroke.pasteTarget()->readsPrimary(),
                                 20'000);
        const ClipboardContent content =
            ClipboardContent::Kind(kind) == ClipboardContent::Kind::File
                ? ClipboardContent::file(text)
                : ClipboardContent::plainText(text);
        QCoro::waitFor(pasteAfterHiding(
            PasteServices{clipboard, keystroke, clock, {}, {}},
            [content]() -> QCoro::Task<std::optional<ClipboardContent>> { co_return content; }));
        QTRY_COMPARE_WITH_TIMEOUT(xterm.written(), text.toUtf8(), 20'000);
    }
};

ORV_GUI_TEST_MAIN(X11PasteKeystrokeTest)
#include "tst_X11PasteKeystroke.moc"
