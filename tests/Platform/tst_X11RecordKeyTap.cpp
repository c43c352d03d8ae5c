// SPDX-License-Identifier: GPL-3.0-or-later
// The session's key presses through RECORD on the Xvfb display: what each
// typed key reports (its place, whether a shortcut modifier was held, what
// it typed), a German layout switched to meanwhile with its AltGr and dead
// keys, a listener that lets a few presses on from the recording thread, a
// connection the server drops, and starts that cannot work.

#include "OrvTest.h"
#include "Platform/linux/X11KeyboardLayout.h"
#include "Platform/linux/X11RecordKeyTap.h"
#include "X11TestClient.h"

#include <QProcess>
#include <QThread>

#include <atomic>
#include <sys/socket.h>
#include <xcb/xcb.h>

// xcb's XKB header names a member `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

using namespace Qt::StringLiterals;
using namespace Orv;

namespace {

/// One key going down or up, by its XKB name.
struct Stroke {
    const char* key;
    bool down;
};
using Strokes = QList<Stroke>;
using Presses = QList<KeyTapPress>;

// Down and up.
Strokes tap(const char* key) {
    return {{key, true}, {key, false}};
}
// `key` tapped while `modifier` is held.
Strokes held(const char* modifier, const char* key) {
    return Strokes{{modifier, true}} + tap(key) + Strokes{{modifier, false}};
}

// The stored codes of the keys the cases use.
constexpr quint32 aKey = 0;
constexpr quint32 sKey = 1;
constexpr quint32 qKey = 12;
constexpr quint32 eKey = 14;
constexpr quint32 returnKey = 36;
constexpr quint32 backspaceKey = 51;
constexpr quint32 graveKey = 50;
constexpr quint32 superKey = 55;
constexpr quint32 shiftKey = 56;
constexpr quint32 capsLockKey = 57;
constexpr quint32 altKey = 58;
constexpr quint32 controlKey = 59;
constexpr quint32 rightAltKey = 61;
constexpr quint32 keypadEnterKey = 76;

// Locks or unlocks Caps Lock as a program does, with no key pressed.
void lockCapsByRequest(bool locked) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    std::free(
        xcb_xkb_use_extension_reply(connection, xcb_xkb_use_extension(connection, 1, 0), nullptr));
    xcb_xkb_latch_lock_state(connection, XCB_XKB_ID_USE_CORE_KBD, XCB_MOD_MASK_LOCK,
                             locked ? XCB_MOD_MASK_LOCK : 0, 0, 0, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
}

bool setLayout(const QString& layout) {
    return QProcess::execute(u"setxkbmap"_s, {u"-layout"_s, layout}) == 0;
}

// A tap started on the display, with what it reported.
struct RecordedTap {
    X11RecordKeyTap tap;
    Presses presses;
    QStringList ended;

    std::optional<QString> start() {
        return tap.start({.keyPressed = [this](const KeyTapPress& press) { presses.append(press); },
                          .ended = [this](const QString& cause) { ended.append(cause); }});
    }

    // Types `strokes` and waits until the tap reported `count` more presses.
    bool play(Testing::X11TestClient& user, const Strokes& strokes) {
        presses.clear();
        for (const Stroke& stroke : strokes)
            user.key(stroke.key, stroke.down);
        const auto downs = std::count_if(strokes.begin(), strokes.end(),
                                         [](const Stroke& stroke) { return stroke.down; });
        return QTest::qWaitFor([&] { return presses.size() >= downs; }, 10000);
    }
};

} // namespace

Q_DECLARE_METATYPE(Strokes)
Q_DECLARE_METATYPE(Presses)

class X11RecordKeyTapTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QVERIFY(setLayout(u"us"_s)); }

    void typedKeysOnAUsLayout_data() {
        QTest::addColumn<Strokes>("strokes");
        QTest::addColumn<Presses>("presses");
        QTest::newRow("a letter") << tap("AC01") << Presses{{aKey, false, u"a"_s}};
        QTest::newRow("Shift gives the upper case")
            << held("LFSH", "AC01") << Presses{{shiftKey, false, {}}, {aKey, false, u"A"_s}};
        QTest::newRow("Caps Lock gives the upper case")
            << tap("CAPS") + tap("AC01") + tap("CAPS")
            << Presses{{capsLockKey, false, {}}, {aKey, false, u"A"_s}, {capsLockKey, false, {}}};
        QTest::newRow("Ctrl is a shortcut")
            << held("LCTL", "AC01") << Presses{{controlKey, false, {}}, {aKey, true, {}}};
        QTest::newRow("Alt is a shortcut")
            << held("LALT", "AC01") << Presses{{altKey, false, {}}, {aKey, true, u"a"_s}};
        QTest::newRow("Super is a shortcut")
            << held("LWIN", "AC01") << Presses{{superKey, false, {}}, {aKey, true, u"a"_s}};
        QTest::newRow("Return types no character")
            << tap("RTRN") << Presses{{returnKey, false, {}}};
        QTest::newRow("keypad Enter keeps its own place")
            << tap("KPEN") << Presses{{keypadEnterKey, false, {}}};
        QTest::newRow("BackSpace") << tap("BKSP") << Presses{{backspaceKey, false, {}}};
    }
    void typedKeysOnAUsLayout() {
        QFETCH(Strokes, strokes);
        QFETCH(Presses, presses);
        QVERIFY(setLayout(u"us"_s));
        X11KeyboardLayout layout;
        Testing::X11TestClient user(layout);
        RecordedTap recorded;
        QCOMPARE(recorded.start(), std::nullopt);
        QVERIFY(recorded.play(user, strokes));
        QCOMPARE(recorded.presses, presses);
    }

    // The layout changes while the tap runs: AltGr types "@" and is no
    // shortcut, and a dead key and the letter after it type nothing.
    void aGermanLayoutSwitchedToMeanwhile() {
        QVERIFY(setLayout(u"us"_s));
        X11KeyboardLayout layout;
        Testing::X11TestClient user(layout);
        RecordedTap recorded;
        QCOMPARE(recorded.start(), std::nullopt);
        QVERIFY(setLayout(u"de"_s));
        // The new keymap is in once the key of Z on a US keyboard types "y".
        QVERIFY(QTest::qWaitFor(
            [&] {
                recorded.play(user, tap("AB01"));
                return !recorded.presses.isEmpty() &&
                       recorded.presses.constLast().characters == "y"_L1;
            },
            10000));
        QVERIFY(recorded.play(user, held("RALT", "AD01")));
        QCOMPARE(recorded.presses, (Presses{{rightAltKey, false, {}}, {qKey, false, u"@"_s}}));
        QVERIFY(recorded.play(user, tap("TLDE") + tap("AD03") + tap("AD03")));
        QCOMPARE(recorded.presses,
                 (Presses{{graveKey, false, {}}, {eKey, false, {}}, {eKey, false, u"e"_s}}));
    }

    // A lock a program sets reaches the tap through the server's state.
    void aLockSetByAProgramIsFollowed() {
        X11KeyboardLayout layout;
        Testing::X11TestClient user(layout);
        RecordedTap recorded;
        QCOMPARE(recorded.start(), std::nullopt);
        const auto types = [&](const QString& expected) {
            return QTest::qWaitFor(
                [&] {
                    recorded.play(user, tap("AC01"));
                    return !recorded.presses.isEmpty() &&
                           recorded.presses.constLast().characters == expected;
                },
                10000);
        };
        lockCapsByRequest(true);
        const bool upper = types(u"A"_s);
        lockCapsByRequest(false);
        QVERIFY(upper);
        QVERIFY(types(u"a"_s));
    }

    // A listener that takes only "s": the other presses and releases never
    // reach the main thread, the release of the key it took does, after its
    // press. It chooses on the recording thread, with the state of the keys
    // it let go by (Shift) still followed.
    void passesOn_letsOnlyTheChosenPressesReachTheMainThread() {
        X11KeyboardLayout layout;
        Testing::X11TestClient user(layout);
        X11RecordKeyTap keys;
        QStringList reported;
        std::atomic<bool> choseOnTheMainThread = false;
        const Qt::HANDLE mainThread = QThread::currentThreadId();
        QCOMPARE(
            keys.start(
                {.keyPressed =
                     [&](const KeyTapPress& press) {
                         reported
                             << u"down %1 %2"_s.arg(press.virtualKeyCode).arg(press.characters);
                     },
                 .ended = {},
                 .passesOn =
                     [&](const KeyTapPress& press) {
                         if (QThread::currentThreadId() == mainThread)
                             choseOnTheMainThread = true;
                         return press.characters.compare(u"s"_s, Qt::CaseInsensitive) == 0;
                     },
                 .keyReleased = [&](quint32 keyCode) { reported << u"up %1"_s.arg(keyCode); }}),
            std::nullopt);
        for (const Stroke& stroke : tap("AC01") + tap("AC02") + tap("AC03") + held("LFSH", "AC02"))
            user.key(stroke.key, stroke.down);
        const QStringList expected = {u"down %1 s"_s.arg(sKey), u"up %1"_s.arg(sKey),
                                      u"down %1 S"_s.arg(sKey), u"up %1"_s.arg(sKey)};
        QTRY_COMPARE_WITH_TIMEOUT(reported, expected, 10000);
        QVERIFY(!choseOnTheMainThread);
    }

    void aDroppedConnection_endsTheStreamOnce() {
        RecordedTap recorded;
        QCOMPARE(recorded.start(), std::nullopt);
        QVERIFY(recorded.tap.recordingSocket() >= 0);
        QCOMPARE(::shutdown(recorded.tap.recordingSocket(), SHUT_RDWR), 0);
        QTRY_COMPARE(recorded.ended.size(), 1);
        QVERIFY2(recorded.ended.constFirst().contains("recording connection broke"_L1),
                 qPrintable(recorded.ended.constFirst()));
        // A new start records again.
        QCOMPARE(recorded.start(), std::nullopt);
        X11KeyboardLayout layout;
        Testing::X11TestClient user(layout);
        QVERIFY(recorded.play(user, tap("AC01")));
        QCOMPARE(recorded.ended.size(), 1);
    }

    void aStopEndsTheStreamSilently() {
        RecordedTap recorded;
        QCOMPARE(recorded.start(), std::nullopt);
        recorded.tap.stop();
        QCOMPARE(recorded.tap.recordingSocket(), -1);
        X11KeyboardLayout layout;
        Testing::X11TestClient user(layout);
        user.type("AC01");
        // A start afterwards sees the next key and nothing from before.
        QCOMPARE(recorded.start(), std::nullopt);
        QVERIFY(recorded.play(user, tap("AC02")));
        QCOMPARE(recorded.presses, (Presses{{1, false, u"s"_s}}));
        QCOMPARE(recorded.ended, QStringList());
    }

    void withoutADisplay_theStartFails() {
        X11RecordKeyTap tap(":4242"_ba);
        QCOMPARE(tap.start({}), std::optional(u"no X display could be opened"_s));
        QCOMPARE(tap.recordingSocket(), -1);
    }
};

ORV_GUI_TEST_MAIN(X11RecordKeyTapTest)
#include "tst_X11RecordKeyTap.moc"
