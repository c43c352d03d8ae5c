// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard commands as registered by installClipboard, over a real
// store and the fake clipboard, keystroke and clock: the paste's order (hide,
// 80 ms, clear, write, Ctrl+V), each kind written exactly, an image file that
// is gone, arguments that are not ids, pin, delete, load more, and the
// commands' titles.

#include "../ClipboardStoreFixture.h"
#include "Clipboard/ClipboardInstall.h"
#include "Clipboard/Commands/LoadMoreClipboardCommand.h"
#include "Clipboard/Search/ClipboardSearchProvider.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "PasteSteps.h"
#include "Platform/PasteKeystroke.h"
#include "Platform/fake/FakeClipboard.h"

#include <QCoro/QCoroTask>
#include <QFile>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace Orv::Testing;
using namespace std::chrono_literals;

namespace {

using Call = FakeClipboard::Call;
// Entry times are counted back from this fixed moment. Tests list entries newest first, so the
// order given to `fill` and the order by time agree.
const QDateTime newest(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);

// Every step a command took, in order, with the clock's time in ms since
// the fixture started: "hide", the clipboard's calls ("clear", "text:…",
// "file:…", "png:<size>") and "keystroke".
class StepLog final : public PasteKeystroke {
public:
    // The clock is read once here, and step times count from that reading. They keep growing over
    // a fixture's later runs and do not restart for a new command.
    StepLog(FakeClock& clock, FakeClipboard& clipboard)
        : m_clock(clock)
        , m_clipboard(clipboard)
        , m_start(clock.now()) {}

    // Tests clear this between runs to look at one command alone. Clearing resets neither the
    // start time nor the count of clipboard calls already taken up, so the next run's first step
    // can be "hide @80".
    QStringList steps;
    /// What `pasteTarget` answers.
    std::optional<PasteTarget> target = PasteTarget{1, PasteTarget::Keys::ControlV};

    // Takes up the clipboard calls made since the last note before adding `step`, which keeps both
    // sources in one order. A clipboard call is stamped with the time it is taken up, not the time
    // it was made. The paste's clear and write therefore get their time when the keystroke is
    // noted.
    void note(const QString& step) {
        for (; m_seen < m_clipboard.calls().size(); ++m_seen)
            steps.append(at(describe(m_clipboard.calls().at(m_seen))));
        // An empty step only takes up waiting clipboard calls.
        if (!step.isEmpty())
            steps.append(at(step));
    }
    std::optional<PasteTarget> pasteTarget() override { return target; }
    void postPasteKeystroke(PasteTarget::Keys keys) override { note(Testing::keystrokeStep(keys)); }
    void postBackspaces(int count) override { note(u"backspaces:"_s + QString::number(count)); }

private:
    // A "clear" noted 80 ms after the start becomes "clear @80". The suffix starts with a space,
    // so a text ending in two spaces shows three before the "@".
    QString at(const QString& step) const {
        return step + u" @"_s + QString::number(m_start.msecsTo(m_clock.now()));
    }
    // An image is described by its byte count alone, so a test that cares about the content has to
    // compare the recorded bytes too.
    static QString describe(const Call& call) {
        switch (call.kind) {
        case Call::Kind::Clear:
            return u"clear"_s;
        case Call::Kind::SetText:
            return u"text:"_s + call.text;
        case Call::Kind::SetFileUrl:
            return u"file:"_s + call.text;
        case Call::Kind::SetForms:
            return u"forms"_s;
        case Call::Kind::OfferTextForPaste:
            return u"offer:"_s + call.text;
        case Call::Kind::SetPrimaryText:
            return u"primary:"_s + call.text;
        case Call::Kind::SetImagePng:
            break;
        }
        return u"png:"_s + QString::number(call.bytes.size());
    }

    FakeClock& m_clock;
    FakeClipboard& m_clipboard;
    QDateTime m_start;
    // Index of the first clipboard call not yet in `steps`. It only grows, so a call is logged
    // once even when `steps` is cleared in between.
    qsizetype m_seen = 0;
};

// The base is built first, so the history has finished loading before the commands are installed.
// Member order matters as well: `log` refers to `clipboard`, and `provider` is initialised by a
// call that uses the members above it. On the way out these members go first, while the store is
// still alive for the base destructor's wait.
struct CommandsFixture : ClipboardStoreFixture {
    FakeClipboard clipboard;
    StepLog log{clock, clipboard};
    ContributionRegistry contributions;
    CommandRegistry commands;
    // The hide callback does nothing but note a step, which places hiding in the same sequence as
    // the clipboard calls and the keystroke.
    std::shared_ptr<ClipboardSearchProvider> provider = installClipboard(
        contributions, commands, store,
        ClipboardCommandServices{clipboard, log, clock, [this] { log.note(u"hide"_s); }, {}});

    // Runs `command` with `argument`, letting the clock through the paste's
    // wait, and answers the steps taken.
    QStringList run(const QString& command, std::optional<AnyCommandArgument> argument) {
        // The command has to be started before the clock moves, because its 80 ms wait counts from
        // the fake time at which it begins. Advancing first would leave that wait pending and
        // `waitFor` would not return. The clock moves for commands without a wait too.
        auto running = commands.perform({CommandID(command), std::move(argument)});
        clock.advance(80ms);
        QCoro::waitFor(running);
        // Takes up clipboard calls that no later step followed, as with copy, which sends no
        // keystroke.
        log.note({});
        // This is the whole log since it was last cleared, not just this run's steps.
        return log.steps;
    }
    QStringList run(const QString& command, const ClipboardEntry& entry) {
        return run(command, AnyCommandArgument(entry.id));
    }
};

} // namespace

class ClipboardCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this before a test function or data row and `cleanup` after it. Fixtures are
    // locals of the test functions, so they are destroyed before their environment is.
    void init() { m_environment = std::make_unique<StoreTestEnvironment>(); }
    void cleanup() { m_environment.reset(); }

    void pasteWritesEachKindExactlyAfterHidingAndWaiting() {
        CommandsFixture fixture;
        const ClipboardEntry text = textEntry(u"two lines  \n  with spaces  "_s, newest);
        const ClipboardEntry file = fileEntry(u"/home/u/a%20b\nc.txt"_s, newest.addSecs(-1));
        const QByteArray png = encodedImage(QSize(8, 6), "png");
        const ClipboardEntry image = fixture.storedImage(png, newest.addSecs(-2));
        fixture.fill({text, file, image});

        // Of the three spaces before "@80", two belong to the text and show that its trailing
        // blanks survive.
        QCOMPARE(fixture.run(u"orv.clipboard.paste"_s, text),
                 (QStringList{u"hide @0"_s, u"clear @80"_s,
                              u"text:two lines  \n  with spaces   @80"_s, u"keystroke @80"_s}));
        fixture.log.steps.clear();
        // The first paste left the clock at 80, so this one hides at 80 and writes at 160.
        QCOMPARE(fixture.run(u"orv.clipboard.paste"_s, file),
                 (QStringList{u"hide @80"_s, u"clear @160"_s, u"file:/home/u/a%20b\nc.txt @160"_s,
                              u"keystroke @160"_s}));
        fixture.log.steps.clear();
        QCOMPARE(fixture.run(u"orv.clipboard.paste"_s, image),
                 (QStringList{u"hide @160"_s, u"clear @240"_s, u"png:%1 @240"_s.arg(png.size()),
                              u"keystroke @240"_s}));
        // The step holds only the size; this checks the bytes themselves.
        QCOMPARE(fixture.clipboard.calls().last().bytes, png);
    }

    // The file is gone: paste hides and sends nothing; copy leaves what the
    // user had on the clipboard. One line says so each time.
    void imageWhoseFileIsGone() {
        CommandsFixture fixture;
        const ClipboardEntry image = fixture.storedImage(encodedImage(QSize(4, 4), "png"), newest);
        fixture.fill({image});
        QVERIFY(QFile::remove(fixture.store.imagesDir() + u'/' + *image.imageRelativePath));
        fixture.clipboard.setText(u"what the user had"_s);
        // Takes up the `setText` above so that clearing the steps discards it. Otherwise it would
        // appear among the paste's steps.
        fixture.log.note({});
        fixture.log.steps.clear();

        LogCapture log;
        QCOMPARE(fixture.run(u"orv.clipboard.paste"_s, image), QStringList{u"hide @0"_s});
        // The steps were not cleared after the paste, so "hide @0" is still the paste's. An
        // unchanged list means that copy added nothing.
        QCOMPARE(fixture.run(u"orv.clipboard.copy"_s, image), QStringList{u"hide @0"_s});
        QCOMPARE(fixture.clipboard.text(), u"what the user had"_s);
        const QString line = u"orv: clipboard image file is gone or unreadable; nothing written"_s;
        QCOMPARE(log.lines(), (QStringList{line, line}));
    }

    // A file in place of the PNG the history names is never offered as one.
    void imageFileThatIsNoPngIsNotWritten() {
        CommandsFixture fixture;
        const ClipboardEntry image = fixture.storedImage(encodedImage(QSize(4, 4), "png"), newest);
        fixture.fill({image});
        // The replacement is a readable picture under the same name, so only a look at its format
        // can tell that it must be refused.
        QVERIFY(writeFileBytes(fixture.store.imagesDir() + u'/' + *image.imageRelativePath,
                               encodedImage(QSize(4, 4), "jpeg")));
        LogCapture log;
        // No steps at all: the refusal comes before the clipboard is cleared.
        QCOMPARE(fixture.run(u"orv.clipboard.copy"_s, image), QStringList{});
        QCOMPARE(log.lines().size(), 1);
    }

    // Copy says "Copied" only when it copied: an image it cannot write is
    // reported in place of the action's toast, and the clipboard kept.
    void copyReportsWhatItCouldNotWrite() {
        CommandsFixture fixture;
        const ClipboardEntry gone = fixture.storedImage(encodedImage(QSize(4, 4), "png"), newest);
        const ClipboardEntry text = textEntry(u"kept"_s, newest.addSecs(-1));
        fixture.fill({gone, text});
        QVERIFY(QFile::remove(fixture.store.imagesDir() + u'/' + *gone.imageRelativePath));
        fixture.clipboard.setText(u"what the user had"_s);
        LogCapture log;
        // Goes through the call that answers a failure message, or nothing on success. The clock
        // is not advanced here, so copy has to finish without a timed wait.
        const auto copy = [&](const ClipboardEntry& entry) {
            return QCoro::waitFor(fixture.commands.performReportingFailure(
                {"orv.clipboard.copy", AnyCommandArgument(entry.id)}));
        };
        QCOMPARE(copy(gone), std::optional(u"The image is no longer available"_s));
        QCOMPARE(fixture.clipboard.text(), u"what the user had"_s);
        QCOMPARE(copy(text), std::nullopt);
        QCOMPARE(fixture.clipboard.text(), u"kept"_s);
        // The one line belongs to the missing image; the successful copy logs nothing.
        QCOMPARE(log.lines().size(), 1);
    }

    void copyWritesWithoutHidingOrPasting() {
        CommandsFixture fixture;
        const ClipboardEntry text = textEntry(u" padded\t"_s, newest);
        fixture.fill({text});
        // The "@80" is no delay of copy's own: `run` advances the clock before it takes up the
        // clipboard calls.
        QCOMPARE(fixture.run(u"orv.clipboard.copy"_s, text),
                 (QStringList{u"clear @80"_s, u"text: padded\t @80"_s}));
    }

    // Not an id, or an id the history no longer holds: nothing at all.
    void argumentsThatNameNoEntryDoNothing_data() {
        QTest::addColumn<QString>("command");
        for (const char* command : {"orv.clipboard.paste", "orv.clipboard.copy",
                                    "orv.clipboard.pin", "orv.clipboard.delete"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }
    void argumentsThatNameNoEntryDoNothing() {
        QFETCH(QString, command);
        CommandsFixture fixture;
        const ClipboardEntry text = textEntry(u"kept"_s, newest);
        fixture.fill({text});
        const QList<ClipboardEntry> before = fixture.store.entries();
        // The two strings spell the id of an entry that exists, so they show that an id must
        // arrive as a `QUuid` and not as text. The last argument has the right type but matches no
        // entry.
        const QList<std::optional<AnyCommandArgument>> arguments{
            std::nullopt,
            AnyCommandArgument(text.id.toString()),
            AnyCommandArgument(Json::uuidText(text.id)),
            AnyCommandArgument(QUuid::createUuid()),
        };
        for (const auto& argument : arguments)
            QCOMPARE(fixture.run(command, argument), QStringList{});
        // Pin and delete would leave no trace in the steps, so the entries are compared as well.
        QCOMPARE(fixture.store.entries(), before);
    }

    void pinFlipsAndTheNextSearchPlacesIt() {
        CommandsFixture fixture;
        const ClipboardEntry older = textEntry(u"older"_s, newest.addSecs(-60));
        fixture.fill({textEntry(u"newer"_s, newest), older});
        const auto titles = [&] {
            QStringList shown;
            const SearchResultList results =
                QCoro::waitFor(fixture.provider->search(SearchQuery({}, fixture.provider->mode())));
            for (const auto& result : results)
                shown.append(result->title());
            return shown;
        };
        // `older` is a copy that keeps its original `pinned` value. The second run passes the same
        // id and still unpins, so the flip has to start from the store's state.
        fixture.run(u"orv.clipboard.pin"_s, older);
        QVERIFY(fixture.store.entry(older.id)->pinned);
        QCOMPARE(titles(), (QStringList{u"older"_s, u"newer"_s}));
        fixture.run(u"orv.clipboard.pin"_s, older);
        QVERIFY(!fixture.store.entry(older.id)->pinned);
        QCOMPARE(titles(), (QStringList{u"newer"_s, u"older"_s}));
    }

    void deleteRemovesTheEntryAndItsImage() {
        CommandsFixture fixture;
        const ClipboardEntry image = fixture.storedImage(encodedImage(QSize(4, 4), "png"), newest);
        const ClipboardEntry text = textEntry(u"stays"_s, newest.addSecs(-1));
        fixture.fill({image, text});
        const QString file = fixture.store.imagesDir() + u'/' + *image.imageRelativePath;
        fixture.run(u"orv.clipboard.delete"_s, image);
        QCOMPARE(fixture.store.entries(), QList<ClipboardEntry>{text});
        // The entry is gone once the command returns, but the file may follow later, so this polls
        // while events are processed.
        QTRY_VERIFY(!QFile::exists(file));
    }

    void loadMoreRaisesThePageWhileTheProviderLives() {
        CommandsFixture fixture;
        fixture.run(u"orv.clipboard.loadMore"_s, std::nullopt);
        // The store is empty here, so the count is how many entries the provider is willing to
        // list, not how many it found.
        QCOMPARE(fixture.provider->loadedCount(), 80);

        auto provider = std::make_shared<ClipboardSearchProvider>(fixture.store);
        LoadMoreClipboardCommand loadMore(provider);
        // Drops the test's only reference to this second provider. The command must then complete
        // without needing it, and completing is the whole check.
        provider.reset();
        QCoro::waitFor(loadMore.perform(std::nullopt));
    }

    void commandsAsTheCommandListShowsThem() {
        CommandsFixture fixture;
        struct Expected {
            const char* id;
            QString title;
            bool listed;
        };
        const QList<Expected> expected{
            {"orv.clipboard.paste", u"Paste"_s, true},
            {"orv.clipboard.copy", u"Copy"_s, true},
            {"orv.clipboard.pin", u"Pin"_s, true},
            {"orv.clipboard.delete", u"Delete"_s, true},
            {"orv.clipboard.loadMore", u"Load More Clipboard Entries"_s, false},
        };
        for (const Expected& command : expected) {
            const auto registered =
                fixture.commands.command(CommandID(QString::fromLatin1(command.id)));
            // Stops before the pointer is used below, and names the id that was not registered.
            QVERIFY2(registered, command.id);
            QCOMPARE(registered->title(), command.title);
            QCOMPARE(registered->subtitle(), std::nullopt);
            QCOMPARE(registered->showsInCommandList(), command.listed);
        }
        // Shared pointers compare by address, so the registry must hold exactly the provider that
        // `installClipboard` returned.
        QCOMPARE(fixture.contributions.providers(),
                 (QList<std::shared_ptr<SearchProvider>>{fixture.provider}));
        // The root row's invocation, never run from it, would do nothing.
        QCOMPARE(fixture.run(CommandInvocation::noop().id.value, std::nullopt), QStringList{});
    }

private:
    std::unique_ptr<StoreTestEnvironment> m_environment;
};

ORV_TEST_MAIN(ClipboardCommandsTest)
#include "tst_ClipboardCommands.moc"
