// SPDX-License-Identifier: GPL-3.0-or-later
// The paste into the focused application shared by the paste commands: the
// order hide, wait, content, clear, write, keystroke; the wait for the
// keyboard to come back; nothing written and no key sent when there is
// nothing to paste; each kind of content written; the keys of the window
// pasted in, a terminal's among them.

#include "OrvTest.h"
#include "PasteSteps.h"
#include "Platform/PasteServices.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakePasteKeystroke.h"

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace std::chrono_literals;

namespace {

using Call = FakeClipboard::Call;
using Step = Testing::PasteStep;

// Runs pasteAfterHiding() with a fake clock, clipboard and keystroke, and compares the recorded
// steps and their times with the expected ones. The fixture joins the fakes through a recorder
// whose services are handed to the paste, and no real time passes: a test advances the clock,
// which lets the waiting coroutine go on. Its paste() covers the case where the keyboard is back
// by the first look, 80 ms after the hide; the keyboard test steps the clock itself to reach later
// looks. writeClipboard() is also tested alone, with only a fake clipboard.
struct PasteFixture {
    FakeClock clock;
    FakeClipboard clipboard;
    // Built from the clock and the clipboard, so it has to be declared after them: members are
    // initialised in the order of their declaration.
    Testing::PasteStepRecorder recorder{clock, clipboard};

    // Pastes what `content` gives, letting the clock run through the wait.
    void paste(std::optional<ClipboardContent> content) {
        auto task = pasteAfterHiding(
            recorder.services(), [this, content]() -> QCoro::Task<std::optional<ClipboardContent>> {
                recorder.record(u"content"_s);
                co_return content;
            });
        // The wait is split just before its end. A step taken too early would carry a time below
        // the 80 ms that the tests expect, and one taken too late would leave the task unfinished
        // at the check below.
        clock.advance(79ms);
        recorder.record({});
        clock.advance(1ms);
        recorder.record({});
        QVERIFY(task.isReady());
    }
};

} // namespace

Q_DECLARE_METATYPE(Orv::ClipboardContent)
Q_DECLARE_METATYPE(Orv::FakeClipboard::Call)
Q_DECLARE_METATYPE(Orv::Testing::PasteStep)
Q_DECLARE_METATYPE(std::optional<Orv::PasteTarget>)

class PasteServicesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pasteHidesWaitsThenWritesAndPresses() {
        PasteFixture fixture;
        // The spaces before the line break and at the end must survive: the clipboard text is
        // compared with this string unchanged.
        fixture.paste(ClipboardContent::plainText(u"two lines  \nand spaces  "_s));
        const QList<Step> expected{{u"hide"_s, 0},
                                   {u"content"_s, 80},
                                   {u"clear"_s, 80},
                                   {u"write"_s, 80},
                                   {u"keystroke"_s, 80}};
        QCOMPARE(fixture.recorder.steps(), expected);
        QCOMPARE(fixture.clipboard.text(), u"two lines  \nand spaces  "_s);
    }

    // The window manager hands the keyboard back a while after the hide;
    // Ctrl+V waits for it, and is never sent to where the keyboard is not:
    // then the content stays on the clipboard.
    void pasteWaitsForTheKeyboardToComeBack_data() {
        QTest::addColumn<int>("backAtMs"); // -1: never
        QTest::addColumn<QList<Step>>("expected");
        // Builds the expected steps of one paste. The hide is at 0 and all later steps share the
        // time of the look at which the waiting ended; without `pressed` the content is still
        // written, but no key follows.
        const auto written = [](int atMs, bool pressed) {
            QList<Step> steps{
                {u"hide"_s, 0}, {u"content"_s, atMs}, {u"clear"_s, atMs}, {u"write"_s, atMs}};
            if (pressed)
                steps.append({u"keystroke"_s, atMs});
            return steps;
        };
        QTest::newRow("back before the first look") << 40 << written(80, true);
        QTest::newRow("back at the first look") << 80 << written(80, true);
        // Coming back at 333 ms is noticed only at the next look, at 340, which is 260 ms after
        // the first look at 80.
        QTest::newRow("back between two looks") << 333 << written(340, true);
        // The last look is at the delay plus the whole keyboard wait, and it still counts: back at
        // exactly this time sends the key, back 1 ms later does not.
        const int lastLook = int((pasteDelayAfterHiding + pasteKeyboardWait).count());
        QTest::newRow("back at the last look") << lastLook << written(lastLook, true);
        QTest::newRow("back too late") << lastLook + 1 << written(lastLook, false);
        QTest::newRow("never back") << -1 << written(lastLook, false);
    }
    void pasteWaitsForTheKeyboardToComeBack() {
        QFETCH(int, backAtMs);
        QFETCH(QList<Step>, expected);
        PasteFixture fixture;
        // The warning is expected only in rows without a keystroke. A Step is compared with its
        // time too, so the one looked for takes the time of the last expected step. For "never
        // back" that is the write at the last look; no keystroke is listed there, so the message
        // must come.
        if (!expected.contains(Step{u"keystroke"_s, expected.constLast().atMs}))
            QTest::ignoreMessage(QtWarningMsg, "orv: the keyboard did not come back to the window "
                                               "under the panel; the paste waits on the clipboard");
        const QDateTime hidden = fixture.clock.now();
        // Times count from the moment before the paste starts, when the panel is hidden. With -1
        // the first condition fails at every look, so the keyboard stays away.
        fixture.recorder.keyboardIsBack = [&] {
            return backAtMs >= 0 && hidden.msecsTo(fixture.clock.now()) >= backAtMs;
        };
        auto task = pasteAfterHiding(fixture.recorder.services(),
                                     [&]() -> QCoro::Task<std::optional<ClipboardContent>> {
                                         fixture.recorder.record(u"content"_s);
                                         co_return ClipboardContent::plainText(u"pasted"_s);
                                     });
        const auto enough = pasteDelayAfterHiding + pasteKeyboardWait + 1s;
        // Steps of 1 ms give each recorded step its exact time. The limit lies a second past the
        // last look, so a paste that never finishes fails at the check below instead of looping
        // forever.
        for (auto waited = 0ms; waited < enough && !task.isReady(); waited += 1ms)
            fixture.clock.advance(1ms);
        QVERIFY(task.isReady());
        fixture.recorder.record({});
        QCOMPARE(fixture.recorder.steps(), expected);
        QCOMPARE(fixture.clipboard.text(), u"pasted"_s);
    }

    void nothingToPasteLeavesTheClipboardAndSendsNoKey() {
        PasteFixture fixture;
        fixture.clipboard.setText(u"what the user had"_s);
        // The text set up above is itself a clipboard call; skipping it keeps it out of the
        // recorded steps.
        fixture.recorder.skipClipboardCalls();
        fixture.paste(std::nullopt);
        const QList<Step> expected{{u"hide"_s, 0}, {u"content"_s, 80}};
        QCOMPARE(fixture.recorder.steps(), expected);
        QCOMPARE(fixture.clipboard.text(), u"what the user had"_s);
    }

    // The keys follow the window with the keyboard; a terminal that pastes
    // the selection finds the text (a file's path) there too, and is sent no
    // key for an image, which it would paste as the older selection.
    void theKeysAreTheTargetWindows_data() {
        // The rows differ in keys and content; the first number of the target is the same
        // throughout. A missing target expects the same plain keystroke as a window that takes
        // Ctrl+V.
        QTest::addColumn<std::optional<PasteTarget>>("target");
        QTest::addColumn<ClipboardContent>("content");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("primary"); // empty: PRIMARY untouched
        using Keys = PasteTarget::Keys;
        const auto text = ClipboardContent::plainText(u"echo hi"_s);
        const QStringList written{u"hide"_s, u"content"_s, u"clear"_s, u"write"_s};
        QTest::newRow("a text editor") << std::optional(PasteTarget{7, Keys::ControlV}) << text
                                       << written + QStringList{u"keystroke"_s} << QString();
        QTest::newRow("a window that cannot be named")
            << std::optional<PasteTarget>() << text << written + QStringList{u"keystroke"_s}
            << QString();
        QTest::newRow("a VTE terminal")
            << std::optional(PasteTarget{7, Keys::ControlShiftV}) << text
            << written + QStringList{u"keystroke Ctrl+Shift+V"_s} << QString();
        QTest::newRow("xterm, a text")
            << std::optional(PasteTarget{7, Keys::ShiftInsert}) << text
            << written + QStringList{u"primary"_s, u"keystroke Shift+Insert"_s} << u"echo hi"_s;
        QTest::newRow("xterm, a file")
            << std::optional(PasteTarget{7, Keys::ShiftInsert})
            << ClipboardContent::file(u"/tmp/a b.txt"_s)
            << written + QStringList{u"primary"_s, u"keystroke Shift+Insert"_s}
            << u"/tmp/a b.txt"_s;
        QTest::newRow("xterm, an image")
            << std::optional(PasteTarget{7, Keys::ShiftInsert})
            << ClipboardContent::imagePng("\x89PNG") << written << QString();
    }
    void theKeysAreTheTargetWindows() {
        QFETCH(std::optional<PasteTarget>, target);
        QFETCH(ClipboardContent, content);
        QFETCH(QStringList, steps);
        QFETCH(QString, primary);
        PasteFixture fixture;
        fixture.recorder.target = target;
        // Of these rows only the terminal with an image has image content, so the kind alone tells
        // when to expect the warning. It has to be announced before the paste runs.
        if (content.kind == ClipboardContent::Kind::ImagePng)
            QTest::ignoreMessage(QtWarningMsg, "orv: the focused terminal pastes text only; the "
                                               "image waits on the clipboard");
        fixture.paste(content);
        // Only the names and their order are compared here; the times are covered by the tests
        // above.
        QStringList done;
        for (const Step& step : fixture.recorder.steps())
            done.append(step.what);
        QCOMPARE(done, steps);
        // A text in PRIMARY is expected under two type names with the same UTF-8 bytes. An empty
        // column stands for no offer at all, not for an offer of empty text.
        const QList<FakeClipboard::Offer> selection =
            primary.isEmpty()
                ? QList<FakeClipboard::Offer>()
                : QList<FakeClipboard::Offer>{{u"UTF8_STRING"_s, primary.toUtf8()},
                                              {u"text/plain;charset=utf-8"_s, primary.toUtf8()}};
        QCOMPARE(fixture.clipboard.primaryOffers(), selection);
    }

    void eachKindIsWrittenAfterAClear_data() {
        QTest::addColumn<ClipboardContent>("content");
        QTest::addColumn<Call>("write");
        QTest::newRow("text") << ClipboardContent::plainText(u" a\tb "_s)
                              << Call{Call::Kind::SetText, u" a\tb "_s};
        // The percent sign and the line break must reach the clipboard call as they are in the
        // path, without any encoding on the way.
        QTest::newRow("file") << ClipboardContent::file(u"/tmp/a%b\nc"_s)
                              << Call{Call::Kind::SetFileUrl, u"/tmp/a%b\nc"_s};
        QTest::newRow("image") << ClipboardContent::imagePng("\x89PNG")
                               << Call{Call::Kind::SetImagePng, {}, "\x89PNG"};
    }
    void eachKindIsWrittenAfterAClear() {
        QFETCH(ClipboardContent, content);
        QFETCH(Call, write);
        FakeClipboard clipboard;
        writeClipboard(clipboard, content);
        // The whole call list is compared, so a second write or a missing clear fails as well as a
        // wrong kind.
        const QList<Call> expected{Call{Call::Kind::Clear, {}}, write};
        QCOMPARE(clipboard.calls(), expected);
    }
};

ORV_TEST_MAIN(PasteServicesTest)
#include "tst_PasteServices.moc"
