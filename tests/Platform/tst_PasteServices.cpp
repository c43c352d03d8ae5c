// SPDX-License-Identifier: GPL-3.0-or-later
// The paste into the focused application shared by the paste commands: the
// order hide, wait, content, clear, write, keystroke; nothing written and no
// key sent when there is nothing to paste; each kind of content written.

#include "OrvTest.h"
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

// One step of a paste as the fakes saw it, with the clock's time.
struct Step {
    QString what;
    qint64 atMs;
    friend bool operator==(const Step&, const Step&) = default;
};

// Records the keystroke among the other steps.
class RecordingKeystroke final : public PasteKeystroke {
public:
    std::function<void()> onPost;
    void postPasteKeystroke() override { onPost(); }
};

struct PasteFixture {
    FakeClock clock;
    FakeClipboard clipboard;
    RecordingKeystroke keystroke;
    QList<Step> steps;
    qsizetype clipboardCallsSeen = 0;

    PasteFixture() {
        keystroke.onPost = [this] { record(u"keystroke"_s); };
    }

    qint64 elapsedMs() const {
        return QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC).msecsTo(clock.now());
    }

    // Notes the clipboard's writes since the last step first, so the order
    // across the fakes is kept.
    void record(const QString& what) {
        for (; clipboardCallsSeen < clipboard.calls().size(); ++clipboardCallsSeen) {
            const Call& call = clipboard.calls().at(clipboardCallsSeen);
            steps.append({call.kind == Call::Kind::Clear ? u"clear"_s : u"write"_s, elapsedMs()});
        }
        if (!what.isEmpty())
            steps.append({what, elapsedMs()});
    }

    PasteServices services() {
        return PasteServices{clipboard, keystroke, clock, [this] { record(u"hide"_s); }};
    }

    // Pastes what `content` gives, letting the clock run through the wait.
    void paste(std::optional<ClipboardContent> content) {
        auto task = pasteAfterHiding(
            services(), [this, content]() -> QCoro::Task<std::optional<ClipboardContent>> {
                record(u"content"_s);
                co_return content;
            });
        clock.advance(79ms);
        record({});
        clock.advance(1ms);
        record({});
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
        QCOMPARE(fixture.steps, expected);
        QCOMPARE(fixture.clipboard.text(), u"two lines  \nand spaces  "_s);
    }

    void nothingToPasteLeavesTheClipboardAndSendsNoKey() {
        PasteFixture fixture;
        fixture.clipboard.setText(u"what the user had"_s);
        fixture.clipboardCallsSeen = fixture.clipboard.calls().size();
        fixture.paste(std::nullopt);
        const QList<Step> expected{{u"hide"_s, 0}, {u"content"_s, 80}};
        QCOMPARE(fixture.steps, expected);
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
