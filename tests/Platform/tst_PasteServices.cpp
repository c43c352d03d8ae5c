// SPDX-License-Identifier: GPL-3.0-or-later
// The paste into the focused application shared by the paste commands: the
// order hide, wait, content, clear, write, keystroke; nothing written and no
// key sent when there is nothing to paste; each kind of content written.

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

struct PasteFixture {
    FakeClock clock;
    FakeClipboard clipboard;
    Testing::PasteStepRecorder recorder{clock, clipboard};

    // Pastes what `content` gives, letting the clock run through the wait.
    void paste(std::optional<ClipboardContent> content) {
        auto task = pasteAfterHiding(
            recorder.services(), [this, content]() -> QCoro::Task<std::optional<ClipboardContent>> {
                recorder.record(u"content"_s);
                co_return content;
            });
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

class PasteServicesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pasteHidesWaitsThenWritesAndPresses() {
        PasteFixture fixture;
        fixture.paste(ClipboardContent::plainText(u"two lines  \nand spaces  "_s));
        const QList<Step> expected{{u"hide"_s, 0},
                                   {u"content"_s, 80},
                                   {u"clear"_s, 80},
                                   {u"write"_s, 80},
                                   {u"keystroke"_s, 80}};
        QCOMPARE(fixture.recorder.steps(), expected);
        QCOMPARE(fixture.clipboard.text(), u"two lines  \nand spaces  "_s);
    }

    void nothingToPasteLeavesTheClipboardAndSendsNoKey() {
        PasteFixture fixture;
        fixture.clipboard.setText(u"what the user had"_s);
        fixture.recorder.skipClipboardCalls();
        fixture.paste(std::nullopt);
        const QList<Step> expected{{u"hide"_s, 0}, {u"content"_s, 80}};
        QCOMPARE(fixture.recorder.steps(), expected);
        QCOMPARE(fixture.clipboard.text(), u"what the user had"_s);
    }

    void eachKindIsWrittenAfterAClear_data() {
        QTest::addColumn<ClipboardContent>("content");
        QTest::addColumn<Call>("write");
        QTest::newRow("text") << ClipboardContent::plainText(u" a\tb "_s)
                              << Call{Call::Kind::SetText, u" a\tb "_s};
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
        const QList<Call> expected{Call{Call::Kind::Clear, {}}, write};
        QCOMPARE(clipboard.calls(), expected);
    }
};

ORV_TEST_MAIN(PasteServicesTest)
#include "tst_PasteServices.moc"
