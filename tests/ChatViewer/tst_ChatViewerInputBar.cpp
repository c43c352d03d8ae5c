// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/AgentRun.h"
#include "Agents/Sessions/AgentSession.h"
#include "ChatViewer/Input/InputBarKeys.h"
#include "ChatViewerFixture.h"
#include "EventLoop.h"
#include "OrvTest.h"
#include "Platform/fake/FakeKeyboardLayout.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ScopedEnvironmentVariable.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <optional>

Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ChatViewerPlugin)

using namespace Qt::StringLiterals;
using Orv::FakeKeyboardLayout;
using Orv::FreedesktopIcons;
using Orv::InputBarKeys;
using Orv::LauncherPalette;
using Orv::ViewKitServices;
using Orv::Testing::ChatServiceFixture;
using Orv::Testing::QmlViewFixture;
using Orv::Testing::runPostedEvents;

namespace {

// The X keycodes of the number row's 8 and 7 on an evdev keyboard.
constexpr quint32 keycodeOf8 = 17;
constexpr quint32 keycodeOf7 = 16;

// A German layout, as far as it differs where the tests press: Y and Z
// swapped, "ß" and "ö"; the digits where they are on a US one (Shift+8
// types "(" there, Shift+7 "/").
FakeKeyboardLayout germanLayout() {
    FakeKeyboardLayout layout = FakeKeyboardLayout::usEnglish();
    layout.setKey("AD06", 29, u"z"_s);
    layout.setKey("AB01", 52, u"y"_s);
    layout.setKey("AE11", 20, u"\u00DF"_s);
    layout.setKey("AC10", 47, u"\u00F6"_s);
    return layout;
}

// How many pixels of `item` in the window's `grab` are `colour`.
int pixelsOf(const QImage& grab, const QQuickItem* item, const QColor& colour) {
    const qreal ratio = qreal(grab.width()) / item->window()->width();
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    int count = 0;
    for (int y = int(box.top() * ratio); y < int(box.bottom() * ratio); ++y) {
        for (int x = int(box.left() * ratio); x < int(box.right() * ratio); ++x)
            count += grab.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
    }
    return count;
}

// A private home without the `claude` tool, a workspace with its service,
// and the bar at the foot of an empty sheet.
struct BarHarness {
    BarHarness(std::shared_ptr<FreedesktopIcons> icons, const FakeKeyboardLayout& layout)
        : keys(&layout) {
        ViewKitServices::install(view.engine(), std::move(icons));
    }

    bool load(QSize size = QSize(640, 360)) {
        const bool loaded = view.loadFile(
            qEnvironmentVariable("ORV_SOURCE_DIR") + u"/tests/ChatViewer/InputBarSheet.qml"_s,
            {{u"service"_s, QVariant::fromValue(fixture.service.get())},
             {u"keys"_s, QVariant::fromValue(&keys)}},
            size);
        if (!loaded)
            return false;
        LauncherPalette::of(view.engine())->styleWindow(view.window());
        edit()->forceActiveFocus();
        runPostedEvents();
        return true;
    }

    QQuickItem* bar() const { return view.find(u"orv.chatViewer.inputBar"_s); }
    QQuickItem* item(const QString& name) const {
        return view.find(u"orv.chatViewer.inputBar."_s + name);
    }
    QQuickItem* edit() const { return view.find(u"orv.markdownTextView.edit"_s); }
    QString text() const { return bar()->property("text").toString(); }

    // Types `text` with `start` to `end` selected.
    void setText(const QString& text, int start = -1, int end = -1) {
        bar()->setProperty("text", text);
        if (start < 0)
            start = end = int(text.size());
        QMetaObject::invokeMethod(edit(), "select", Q_ARG(int, start), Q_ARG(int, end));
    }

    // A key press as the X server reports it: the key Qt names, what it
    // typed and the X keycode of its place.
    void press(int key, Qt::KeyboardModifiers modifiers, const QString& typed = {},
               quint32 keycode = 0) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, keycode, 0, 0, typed);
        QCoreApplication::sendEvent(view.window(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, keycode, 0, 0, typed);
        QCoreApplication::sendEvent(view.window(), &release);
        runPostedEvents();
    }

    void click(QQuickItem* target) {
        const QPointF center =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(view.window(), Qt::LeftButton, {}, center.toPoint());
        runPostedEvents();
    }

    // The prompts the open conversation was sent, in order.
    QStringList sent() const {
        QStringList prompts;
        if (const Orv::AgentSession* session = fixture.workspace.activeSession()) {
            for (const Orv::AgentRun* run : session->runs()) {
                if (!run->userPrompt().isEmpty())
                    prompts << run->userPrompt();
            }
        }
        return prompts;
    }

    Orv::Testing::ScopedEnvironmentVariable noTool{"ORV_CLAUDE_PATH", std::nullopt};
    ChatServiceFixture fixture;
    InputBarKeys keys;
    QmlViewFixture view;
};

} // namespace

class ChatViewerInputBarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }

    // The placeholder names the open conversation's agent, and follows a
    // change of conversation at once.
    void placeholder() {
        BarHarness harness(m_icons, m_us);
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        QCOMPARE(harness.bar()->property("placeholderText").toString(),
                 u"Pick a chat to start typing"_s);
        harness.fixture.service->newChat(harness.fixture.agents.at(1));
        QCOMPARE(harness.bar()->property("placeholderText").toString(), u"Message Helper\u2026"_s);
        QVERIFY(harness.view.find(u"orv.markdownTextView.placeholder"_s)->isVisible());
    }

    // Return, Ctrl+Return and the button send the trimmed text and empty
    // the field; white space only, or no open conversation, sends nothing
    // and keeps the text, with the button shown but disabled.
    void send_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("sent");
        const QString trimmed = u"first line\n\n  indented"_s;
        const QString typed = u" \n\t"_s + trimmed + u"\n "_s;
        for (const QString& how : {u"return"_s, u"ctrlReturn"_s, u"ctrlEnter"_s, u"button"_s})
            QTest::newRow(qPrintable(how)) << typed << true << how << trimmed;
        QTest::newRow("spaces only") << u"  \n \t\t "_s << true << u"return"_s << QString();
        QTest::newRow("spaces only, button") << u"   "_s << true << u"button"_s << QString();
        QTest::newRow("no conversation") << u"hi"_s << false << u"return"_s << QString();
        QTest::newRow("no conversation, ctrl") << u"hi"_s << false << u"ctrlReturn"_s << QString();
    }

    void send() {
        QFETCH(QString, typed);
        QFETCH(bool, open);
        QFETCH(QString, how);
        QFETCH(QString, sent);
        BarHarness harness(m_icons, m_us);
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        if (open)
            harness.fixture.service->newChat(harness.fixture.agents.at(0));
        harness.setText(typed);
        QQuickItem* sendButton = harness.item(u"send"_s);
        QVERIFY(sendButton->isVisible());
        QCOMPARE(sendButton->isEnabled(), !sent.isEmpty());

        if (how == u"button")
            harness.click(sendButton);
        else if (how == u"return")
            harness.press(Qt::Key_Return, Qt::NoModifier, u"\r"_s);
        else if (how == u"ctrlReturn")
            harness.press(Qt::Key_Return, Qt::ControlModifier, u"\r"_s);
        else
            harness.press(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, u"\r"_s);

        QCOMPARE(harness.sent(), sent.isEmpty() ? QStringList() : QStringList{sent});
        QCOMPARE(harness.text(), sent.isEmpty() ? typed : QString());
        QCOMPARE(sendButton->isVisible(), sent.isEmpty());
        // The bar leaves the focus where it was.
        QVERIFY(harness.edit()->hasActiveFocus());
    }

    // The shortcuts as the X server sends them: the digits by their place
    // on a US and a German layout, whatever Shift makes them type. Each
    // one changes the text as its button does and keeps it from the edit
    // (Qt's Ctrl+E would move the caret to the line's end).
    void shortcuts_data() {
        QTest::addColumn<bool>("german");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<quint32>("keycode");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("after");
        const int ctrl = Qt::ControlModifier;
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::newRow("Ctrl+B") << false << int(Qt::Key_B) << ctrl << u"\x02"_s << 56u << u"a x b"_s
                                << 2 << 3 << u"a **x** b"_s;
        QTest::newRow("Ctrl+I") << false << int(Qt::Key_I) << ctrl << u"\t"_s << 31u << u"x"_s << 0
                                << 1 << u"_x_"_s;
        QTest::newRow("Ctrl+Shift+X") << false << int(Qt::Key_X) << ctrlShift << u"\x18"_s << 53u
                                      << u"x"_s << 0 << 1 << u"~~x~~"_s;
        QTest::newRow("Ctrl+E at a caret") << false << int(Qt::Key_E) << ctrl << u"\x05"_s << 26u
                                           << u"ab cd"_s << 2 << 2 << u"ab`` cd"_s;
        QTest::newRow("Ctrl+Shift+8 US")
            << false << int(Qt::Key_Asterisk) << ctrlShift << u"*"_s << keycodeOf8 << u"one\ntwo"_s
            << 5 << 5 << u"one\n- two"_s;
        QTest::newRow("Ctrl+Shift+8 German")
            << true << int(Qt::Key_ParenLeft) << ctrlShift << u"("_s << keycodeOf8 << u"- y"_s << 3
            << 3 << u"y"_s;
        QTest::newRow("Ctrl+Shift+7 US") << false << int(Qt::Key_Ampersand) << ctrlShift << u"&"_s
                                         << keycodeOf7 << u"3. x"_s << 0 << 0 << u"1. 3. x"_s;
        QTest::newRow("Ctrl+Shift+7 German") << true << int(Qt::Key_Slash) << ctrlShift << u"/"_s
                                             << keycodeOf7 << u"y"_s << 1 << 1 << u"1. y"_s;
        // Without a keycode (a synthetic event), by what the key typed.
        QTest::newRow("Ctrl+Shift+8 without a keycode")
            << false << int(Qt::Key_8) << ctrlShift << u"8"_s << 0u << u"y"_s << 0 << 0 << u"- y"_s;
        // Not shortcuts: the edit takes them as it would.
        QTest::newRow("Ctrl+Shift+B") << false << int(Qt::Key_B) << ctrlShift << u"\x02"_s << 56u
                                      << u"x"_s << 0 << 1 << u"x"_s;
        QTest::newRow("Ctrl+Alt+I") << false << int(Qt::Key_I) << int(ctrl | Qt::AltModifier)
                                    << QString() << 31u << u"x"_s << 0 << 1 << u"x"_s;
        QTest::newRow("Shift+8 types") << false << int(Qt::Key_Asterisk) << int(Qt::ShiftModifier)
                                       << u"*"_s << keycodeOf8 << u"y"_s << 1 << 1 << u"y*"_s;
        QTest::newRow("Ctrl+8 without Shift") << false << int(Qt::Key_8) << ctrl << u"8"_s
                                              << keycodeOf8 << u"y"_s << 0 << 0 << u"y"_s;
    }

    void shortcuts() {
        QFETCH(bool, german);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        QFETCH(quint32, keycode);
        QFETCH(QString, before);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, after);
        const FakeKeyboardLayout& layout = german ? m_german : m_us;
        BarHarness harness(m_icons, layout);
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        harness.setText(before, start, end);
        harness.press(key, Qt::KeyboardModifiers(modifiers), typed, keycode);
        QCOMPARE(harness.text(), after);
        if (key == Qt::Key_E)
            QCOMPARE(harness.edit()->property("cursorPosition").toInt(), start + 1);
    }

    // The buttons make the shortcuts' edits, keep the focus in the field
    // and the inner text selected; one undo takes a wrap back.
    void buttons() {
        BarHarness harness(m_icons, m_us);
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        harness.setText(u"make it bold\nsecond"_s, 8, 12);
        harness.click(harness.item(u"format.bold"_s));
        QCOMPARE(harness.text(), u"make it **bold**\nsecond"_s);
        QCOMPARE(harness.edit()->property("selectedText").toString(), u"bold"_s);
        QVERIFY(harness.edit()->hasActiveFocus());
        harness.click(harness.item(u"format.numbers"_s));
        QCOMPARE(harness.text(), u"1. make it **bold**\nsecond"_s);
        harness.click(harness.item(u"format.numbers"_s));
        QCOMPARE(harness.text(), u"make it **bold**\nsecond"_s);
        harness.press(Qt::Key_Z, Qt::ControlModifier, u"\x1a"_s);
        harness.press(Qt::Key_Z, Qt::ControlModifier, u"\x1a"_s);
        harness.press(Qt::Key_Z, Qt::ControlModifier, u"\x1a"_s);
        QCOMPARE(harness.text(), u"make it bold\nsecond"_s);
        for (const QString& name :
             {u"bold"_s, u"italic"_s, u"strikethrough"_s, u"code"_s, u"bullets"_s, u"numbers"_s}) {
            QQuickItem* button = harness.item(u"format."_s + name);
            QVERIFY2(button, qPrintable(name));
            QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
        }
    }

    // For a person to look at, at 1x and (second ctest entry) 2x: light
    // and dark, an empty bar without a conversation, and a long markdown
    // prompt past the field's highest.
    void screenshots_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("empty");
        for (const QString& theme : {u"light"_s, u"dark"_s}) {
            QTest::newRow(qPrintable(theme + u"-long"_s)) << theme << false;
            QTest::newRow(qPrintable(theme + u"-empty"_s)) << theme << true;
        }
    }

    void screenshots() {
        QFETCH(QString, theme);
        QFETCH(bool, empty);
        BarHarness harness(m_icons, m_us);
        LauncherPalette::of(harness.view.engine())->setThemeID(theme);
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        if (!empty) {
            harness.fixture.service->newChat(harness.fixture.agents.at(0));
            QString prompt = u"Please **review** the _migration_ and the `renameColumn` step; "
                             u"~~skip the tests~~ keep every old row readable.\n"_s;
            for (int line = 1; line <= 12; ++line)
                prompt += u"- step %1 of the rollback plan with snake_case_name\n"_s.arg(line);
            prompt += u"1. last: ship it"_s;
            harness.setText(prompt);
        }
        if (!empty) {
            // The field stops at its highest; the send button has faded in.
            QTRY_COMPARE(harness.bar()->property("inputHeight").toReal(), 220.0);
            QTRY_COMPARE(harness.item(u"send"_s)->opacity(), 1.0);
        }
        const QString name = u"chat-input-bar-"_s + theme + (empty ? u"-empty"_s : u"-long"_s);
        QString shot = harness.view.saveScreenshot(name);
        QVERIFY(!shot.isEmpty());
        if (!empty) {
            // The send symbol is drawn in the accent colour, though it was
            // made while the button was hidden; the picture is taken again
            // until its first frame with the symbol.
            const QColor accent = LauncherPalette::of(harness.view.engine())->accent();
            QTRY_VERIFY(pixelsOf(QImage(shot), harness.item(u"send"_s), accent) > 4 ||
                        (shot = harness.view.saveScreenshot(name), false));
        }
    }

private:
    std::shared_ptr<FreedesktopIcons> m_icons;
    FakeKeyboardLayout m_us = FakeKeyboardLayout::usEnglish();
    FakeKeyboardLayout m_german = germanLayout();
};

ORV_GUI_TEST_MAIN(ChatViewerInputBarTest)
#include "tst_ChatViewerInputBar.moc"
