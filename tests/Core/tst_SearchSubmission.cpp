// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Async/Async.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "SearchFakes.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Orv::CommandID;
using Orv::LauncherMode;
using Orv::ResultAction;
using Orv::SearchResultList;
using namespace Orv::Testing;

namespace {

// Shared by the command that Fixture registers and by the rows and actions in the tests; an
// invocation with this id ends up in `command->runs`.
const CommandID runID(u"orv.test.run"_s);

// A harness with the applications' provider and one recorded command.
struct Fixture : AppsSearchHarness {
    // Kept as a member so that a test can set `failure` or `onPerform` before a run and read
    // `runs` after it.
    std::shared_ptr<RecordingCommand> command = std::make_shared<RecordingCommand>(runID);

    Fixture() { commands.registerCommand(command); }

    // Enters `mode` and finishes its first search.
    void enter(const LauncherMode& mode) {
        model.enterMode(mode);
        drainEventLoop();
        apps->answerAll();
    }

    // value() gives a default entry for an unknown key, so a row that was not used reads as 0.
    qint64 uses(const QString& key) const { return usage.stats().value(key).count; }

    // Presses a key `times` while the search runs, then lets its late tier
    // be asked; the presses wait for it.
    std::vector<QCoro::Task<bool>>
    pressWhileSearching(int times, const std::function<QCoro::Task<bool>()>& press) {
        // The unfinished tasks go back to the caller, which decides how the search ends and then
        // looks at each press. All presses are made before the clock moves, so a second one
        // arrives while the first is still waiting.
        std::vector<QCoro::Task<bool>> presses;
        for (int i = 0; i < times; ++i)
            presses.push_back(press());
        // These 100ms also count towards the model's settle limit, which is why callers advance by
        // submitSettleLimit minus 100ms to reach it.
        clock.advance(100ms); // the late tier is asked
        drainEventLoop();
        return presses;
    }
};

// Derives both ids from the title: "Calendar" gives the row "row.Calendar" and the mode
// "mode.Calendar", and tests rely on those prefixes when they look up uses and the current mode.
// The default owner is the harness's applications provider, so `f.apps` is the one that answers
// the mode's search.
std::shared_ptr<FixedResult> withMode(const QString& title, const QString& displayName,
                                      const QString& owner = u"orv.apps.search"_s,
                                      double score = 100) {
    auto result = std::make_shared<FixedResult>(u"row."_s + title, score, title);
    result->carriedMode = modeOwnedBy(owner, u"mode."_s + title, displayName);
    return result;
}

// Runs the event loop until the task ends. The harness clock moves only when a test advances it,
// so a task that waits on that clock needs the advance first or this does not return.
bool run(QCoro::Task<bool> task) {
    return QCoro::waitFor(std::move(task));
}

} // namespace

// Drives the search model from the keyboard's side: a test shows rows or starts a search, calls
// submit, enterModeFromQuery or performAction, and then compares the returned bool, the recorded
// runs, the usage counts and the toast. For submit and performAction true means the panel may
// hide; for enterModeFromQuery it means a mode was entered. Providers answer only when told to and
// time moves only by hand, so each test fixes the order in which answers, key presses and limits
// arrive.
class SearchSubmissionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void submit_withoutAValidSelectionDoesNothing() {
        Fixture f;
        QVERIFY(!run(f.model.submit()));
        f.show(u"x"_s, fixedResults({u"a"_s}));
        // One row is shown, so index 1 is just past the end. Submitting must not fall back to row
        // 0.
        f.model.setSelected(1);
        QVERIFY(!run(f.model.submit()));
        QVERIFY(f.command->runs.isEmpty());
        QVERIFY(f.usage.stats().isEmpty());
    }

    void submit_runsThePrimaryInvocation_data() {
        QTest::addColumn<bool>("keepsOpen");
        QTest::addColumn<std::optional<QString>>("toast");
        QTest::addColumn<bool>("hides");
        // What the command reports as its failure; none when it ran.
        QTest::addColumn<std::optional<QString>>("failure");
        const std::optional<QString> none;
        QTest::newRow("hides the panel") << false << none << true << none;
        QTest::newRow("keeps the panel") << true << none << false << none;
        // keepsOpen is false here, yet the panel stays: a toast alone is enough, as it is drawn in
        // the panel.
        QTest::newRow("toast keeps the panel")
            << false << std::optional(u"Copied"_s) << false << none;
        QTest::newRow("a failure keeps the panel and shows instead of the toast")
            << false << std::optional(u"Copied"_s) << false
            << std::optional(u"Couldn't open Vim"_s);
    }
    void submit_runsThePrimaryInvocation() {
        QFETCH(bool, keepsOpen);
        QFETCH(std::optional<QString>, toast);
        QFETCH(bool, hides);
        QFETCH(std::optional<QString>, failure);
        Fixture f;
        f.command->failure = failure;
        auto row = std::make_shared<FixedResult>(u"row"_s);
        row->invocation = {runID, Orv::AnyCommandArgument(u"argument"_s)};
        // Differs from the row's id, so the count below proves that the use is recorded under the
        // key.
        row->key = u"usage.key"_s;
        row->keepsOpen = keepsOpen;
        row->toast = toast;
        f.show(u"x"_s, {row});
        QCOMPARE(run(f.model.submit()), hides);
        QCOMPARE(f.command->runs, QList<std::optional<QString>>{u"argument"_s});
        // A run that failed is no use: its row must not rise.
        QCOMPARE(f.uses(u"usage.key"_s), failure ? 0 : 1);
        // A failure wins over the row's own toast: with "Copied" and "Couldn't open Vim" both set,
        // the second is shown with the warning symbol.
        const std::optional<QString> shown = failure ? failure : toast;
        QCOMPARE(f.model.toasts().current().has_value(), shown.has_value());
        if (shown) {
            QCOMPARE(f.model.toasts().current()->text, *shown);
            QCOMPARE(f.model.toasts().current()->systemImage,
                     failure ? u"exclamationmark.triangle.fill"_s : u"checkmark.circle.fill"_s);
        }
        // A row that does not submit the query leaves the typed text alone, whether its command
        // ran or failed.
        QCOMPARE(f.model.query(), u"x"_s);
    }

    void submit_whileSearching_runsWhatTheTypedTextFinds_data() {
        QTest::addColumn<bool>("lateTierAnswers");
        QTest::addColumn<int>("returns");
        QTest::addColumn<QString>("ran");
        QTest::newRow("the late tier brings the better row") << true << 1 << u"snippet"_s;
        QTest::newRow("a search that never ends runs the first row after the limit")
            << false << 1 << u"log out"_s;
        QTest::newRow("Return pressed twice while waiting runs once") << true << 2 << u"snippet"_s;
    }
    void submit_whileSearching_runsWhatTheTypedTextFinds() {
        QFETCH(bool, lateTierAnswers);
        QFETCH(int, returns);
        QFETCH(QString, ran);
        Fixture f;
        // A late tier that may wait (the clipboard reads its history).
        auto clipboard = f.addProvider(u"orv.clipboard"_s, 20);
        // The argument doubles as the row's id, so one string identifies the row in the results,
        // in the recorded run and in the usage count.
        const auto row = [](const QString& argument, double score) {
            auto result = std::make_shared<FixedResult>(argument, score);
            result->invocation = {runID, Orv::AnyCommandArgument(argument)};
            return result;
        };
        f.search(u"sig"_s);
        // The first tier's row is already published while the search goes on. Running it at once
        // would launch "log out" although "snippet", with 200 against 100, is about to take its
        // place.
        f.apps->answer({row(u"log out"_s, 100)});
        QCOMPARE(idsOf(f.model.results()), QStringList{u"log out"_s});
        QVERIFY(f.model.isSearching());

        std::vector<QCoro::Task<bool>> presses =
            f.pressWhileSearching(returns, [&f] { return f.model.submit(); });
        // The presses are still waiting: a first row alone does not settle the search.
        QVERIFY(f.command->runs.isEmpty());
        // Either the late tier ends the search, or the clock covers the rest of the limit. With
        // the 100ms already spent, the second branch lands exactly on submitSettleLimit.
        if (lateTierAnswers)
            clipboard->answer({row(u"snippet"_s, 200)});
        else
            f.clock.advance(Orv::SearchModel::submitSettleLimit - 100ms);
        drainEventLoop();
        // Asks whether each press has finished instead of waiting for it, so one that is stuck
        // fails the test rather than blocking it.
        for (QCoro::Task<bool>& press : presses)
            QVERIFY(press.isReady());
        // Holds for two presses as well: both tasks finish, but there is one run and one recorded
        // use.
        QCOMPARE(f.command->runs, QList<std::optional<QString>>{ran});
        QCOMPARE(f.uses(ran), 1);
        // In the limit case the late tier has not been answered yet; this lets its pending
        // question finish before the fixture is destroyed.
        clipboard->answerAll();
    }

    void submit_unregisteredCommandGoesOnAsIfItRan() {
        Fixture f;
        auto row = std::make_shared<FixedResult>(u"row"_s);
        row->invocation = {CommandID(u"orv.test.missing"_s), std::nullopt};
        f.show(u"x"_s, {row});
        // Created after the rows are shown, so the captured lines come from the submit alone.
        LogCapture log;
        // A missing command is logged and does not count as a failure, so the result is still true
        // and the panel may hide.
        QVERIFY(run(f.model.submit()));
        QCOMPARE(log.lines(), QStringList{u"orv: no command registered for orv.test.missing"_s});
    }

    void submit_resultWithAModeEntersIt() {
        Fixture f;
        const auto calendar = withMode(u"Calendar"_s, u"Calendar"_s, u"orv.calendar"_s);
        f.show(u"cal"_s, {calendar});
        // Added after the root search for "cal", so the single question counted below is the one
        // the mode itself asks.
        auto owner = f.addProvider(u"orv.calendar"_s, 38);
        // False, as the panel has to stay open to show the mode. The use is still counted,
        // although no command runs.
        QVERIFY(!run(f.model.submit()));
        QCOMPARE(f.model.currentMode(), calendar->carriedMode);
        // The old query and rows are gone as soon as submit returns, before the mode's provider
        // has answered, so root rows cannot be submitted inside the mode.
        QCOMPARE(f.model.query(), QString());
        QVERIFY(f.model.results().isEmpty());
        QCOMPARE(f.uses(u"row.Calendar"_s), 1);
        QVERIFY(f.command->runs.isEmpty());
        // The owner hears of the entry and is asked for rows once the event loop turns, so the
        // checks on it come after this.
        drainEventLoop();
        QCOMPARE(owner->entered, QStringList{u"mode.Calendar"_s});
        QCOMPARE(owner->asked.size(), 1);
        owner->answer();
        QVERIFY(!f.model.visiblePlaceholderHints().contains(
            Orv::SearchPlaceholderHint{u"calendar"_s, u"calendar + Tab"_s}));
    }

    void submit_sendsTheTypedTextToAQuerySubmittingResult_data() {
        // In `query` and `sent`, <1> and <2> stand for the tokens of the
        // pasted texts, <image1> and <image2> for the paths of the images.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("pastedTexts");
        QTest::addColumn<int>("images");
        QTest::addColumn<std::optional<QString>>("sent"); // none: nothing runs
        // Both texts must be ones that registerText accepts, since the test dereferences its
        // result without a check: one is a single line of 300 characters, the other short but five
        // lines long.
        const QString longText = QString(300, u'x');
        const QString fiveLines = u"1\n2\n3\n4\n5"_s;
        QTest::newRow("trimmed") << u"  ask this \n"_s << QStringList() << 0
                                 << std::optional(u"ask this"_s);
        QTest::newRow("tokens expanded, every occurrence")
            << u"see <1> and <2> and <1>"_s << QStringList{longText, fiveLines} << 0
            << std::optional<QString>(u"see "_s + longText + u" and "_s + fiveLines + u" and "_s +
                                      longText);
        // The query is just a token with nothing to trim. The blank lines come out of the pasted
        // text, so trimming has to follow the expansion for the command to receive
        // "1\n2\n3\n4\n5".
        QTest::newRow("expanded text trimmed")
            << u"<2>"_s << QStringList{longText, u"\n\n"_s + fiveLines + u"\n\n\n"_s} << 0
            << std::optional(fiveLines);
        // Images are appended after a blank line, one per line and in the order they were added.
        // With no text, as in the next row, the blank line is left out too.
        QTest::newRow("text and images")
            << u"look"_s << QStringList() << 2
            << std::optional(u"look\n\n[image: <image1>]\n[image: <image2>]"_s);
        QTest::newRow("images only")
            << u"  "_s << QStringList() << 1 << std::optional(u"[image: <image1>]"_s);
        QTest::newRow("nothing typed")
            << QString() << QStringList() << 0 << std::optional<QString>();
        QTest::newRow("only spaces") << u" \n "_s << QStringList() << 0 << std::optional<QString>();
    }
    void submit_sendsTheTypedTextToAQuerySubmittingResult() {
        QFETCH(QString, query);
        QFETCH(QStringList, pastedTexts);
        QFETCH(int, images);
        QFETCH(std::optional<QString>, sent);
        Fixture f;
        auto ask = std::make_shared<FixedResult>(u"ask"_s);
        ask->submits = true;
        // The row's own argument must give way to the typed text; "ignored" turning up in the runs
        // would mean it did not.
        ask->invocation = {runID, Orv::AnyCommandArgument(u"ignored"_s)};
        f.show(u"x"_s, {ask});

        QHash<QString, QString> placeholders;
        // Marks count from 1 while the list counts from 0, so <1> stands for pastedTexts[0].
        for (int i = 0; i < pastedTexts.size(); ++i)
            placeholders.insert(u"<%1>"_s.arg(i + 1),
                                *f.model.attachments().registerText(pastedTexts[i]));
        // The image just registered is the last in the list, so its path is read straight away,
        // before the next one takes that place.
        for (int i = 0; i < images; ++i) {
            f.model.attachments().registerImage(QByteArray("png bytes"));
            placeholders.insert(u"<image%1>"_s.arg(i + 1),
                                f.model.attachments().list().last().url.toLocalFile());
        }
        // Used on the query and on the expected text alike. The hash has no fixed order, which
        // does no harm because no mark is part of another: <1> does not occur in <image1>.
        const auto fill = [&](QString text) {
            for (auto it = placeholders.cbegin(); it != placeholders.cend(); ++it)
                text.replace(it.key(), it.value());
            return text;
        };
        f.model.setQuery(fill(query));
        // Counted before the submit, so the empty cases can show that nothing was dropped.
        const int attachments = int(f.model.attachments().list().size());

        QVERIFY(!run(f.model.submit()));
        // The use is recorded even when there was no text to send and the command did not run.
        QCOMPARE(f.uses(u"ask"_s), 1);
        if (!sent) {
            QVERIFY(f.command->runs.isEmpty());
            // With nothing to send, the query stays exactly as typed, spaces included, and is not
            // trimmed to an empty string.
            QCOMPARE(f.model.query(), fill(query));
            QCOMPARE(f.model.attachments().list().size(), attachments);
            return;
        }
        QCOMPARE(f.command->runs, QList<std::optional<QString>>{fill(*sent)});
        // Once sent, the text and its attachments go together; images left behind would be sent
        // again with the next question.
        QCOMPARE(f.model.query(), QString());
        QVERIFY(f.model.attachments().list().isEmpty());
        QVERIFY(!f.model.toasts().current());
    }

    void submit_clearsTheQueryTypedWhileTheCommandRan() {
        Fixture f;
        // Makes the command take one second of harness time, which leaves a gap to type in. The
        // captured reference lives in the lambda and not in the coroutine, so the lambda must
        // outlive the run; `onPerform` holds it.
        f.command->onPerform = [&clock = f.clock]() -> QCoro::Task<> {
            co_await Orv::sleep(clock, 1s);
        };
        auto ask = std::make_shared<FixedResult>(u"ask"_s);
        ask->submits = true;
        f.show(u"first"_s, {ask});
        QCoro::Task<bool> submitting = f.model.submit();
        // Lets the command get as far as its sleep, so that the next text really is typed during
        // the run.
        drainEventLoop();
        f.model.setQuery(u"typed meanwhile"_s);
        f.clock.advance(1s);
        QVERIFY(!run(std::move(submitting)));
        // The text is taken when Return is pressed, so the command gets "first". The query is
        // cleared when the command ends, and that includes what was typed in between.
        QCOMPARE(f.command->runs, QList<std::optional<QString>>{u"first"_s});
        QCOMPARE(f.model.query(), QString());
    }

    void performAction_data() {
        QTest::addColumn<bool>("keepsOpen");
        QTest::addColumn<std::optional<QString>>("toast");
        QTest::addColumn<bool>("hides");
        QTest::newRow("hides the panel") << false << std::optional<QString>() << true;
        QTest::newRow("keeps the panel") << true << std::optional<QString>() << false;
        // A toast also marks an action that may have changed the rows, so this case expects a new
        // search as well.
        QTest::newRow("toast, search again") << true << std::optional(u"Pinned"_s) << false;
    }
    void performAction() {
        QFETCH(bool, keepsOpen);
        QFETCH(std::optional<QString>, toast);
        QFETCH(bool, hides);
        Fixture f;
        f.show(u"x"_s, fixedResults({u"row"_s}));
        ResultAction action;
        action.id = u"orv.test.action.pin"_s;
        action.invocation = {runID, Orv::AnyCommandArgument(u"pin"_s)};
        action.keepsPanelOpen = keepsOpen;
        action.confirmationToast = toast;
        QCOMPARE(run(f.model.performAction(action)), hides);
        QCOMPARE(f.command->runs, QList<std::optional<QString>>{u"pin"_s});
        // The action has its own id, but the use goes to the selected row.
        QCOMPARE(f.uses(u"row"_s), 1);
        QCOMPARE(f.model.toasts().current().has_value(), toast.has_value());
        // Only the case with a toast starts another search. The flag is up at once, while the
        // provider's pending question is counted after the event loop has turned.
        QCOMPARE(f.model.isSearching(), toast.has_value());
        drainEventLoop();
        QCOMPARE(f.apps->pendingCount(), toast ? 1 : 0);
        f.apps->answerAll();
    }

    void performAction_aFailureKeepsThePanelAndShowsIt() {
        Fixture f;
        f.command->failure = u"Couldn't open Vim"_s;
        f.show(u"x"_s, fixedResults({u"row"_s}));
        ResultAction action;
        action.invocation = {runID, std::nullopt};
        // With a toast set, success would show "Opened" and search again; the failure must prevent
        // both, as the checks on the toast text and on pendingCount() show.
        action.confirmationToast = u"Opened"_s;
        QVERIFY(!run(f.model.performAction(action)));
        QVERIFY(f.model.toasts().current());
        QCOMPARE(f.model.toasts().current()->text, u"Couldn't open Vim"_s);
        QCOMPARE(f.model.toasts().current()->systemImage, u"exclamationmark.triangle.fill"_s);
        QVERIFY(f.usage.stats().isEmpty());
        drainEventLoop();
        QCOMPARE(f.apps->pendingCount(), 0);
    }

    void performAction_withoutSelectionRecordsNoUse() {
        Fixture f;
        // No rows have been shown, so there is no selected row to credit. The action still runs,
        // because it carries its own invocation.
        ResultAction action;
        action.invocation = {runID, std::nullopt};
        QVERIFY(run(f.model.performAction(action)));
        QCOMPARE(f.command->runs.size(), 1);
        QVERIFY(f.usage.stats().isEmpty());
    }

    void performInvocation_recordsNoUse() {
        Fixture f;
        // A row is selected on purpose: performInvocation must not credit it, unlike performAction
        // with the same selection.
        f.show(u"x"_s, fixedResults({u"row"_s}));
        QCoro::waitFor(f.model.performInvocation({runID, Orv::AnyCommandArgument(u"key"_s)}));
        QCOMPARE(f.command->runs, QList<std::optional<QString>>{u"key"_s});
        QVERIFY(f.usage.stats().isEmpty());
    }

    void tab_entersTheSelectedResultsModeWhateverTheQuery() {
        Fixture f;
        // "zzz" matches neither the title nor the mode's name. The selected row's mode is taken
        // without any matching, which matters for rows found in some other way.
        f.show(u"zzz"_s, {withMode(u"Clipboard History"_s, u"Clipboard"_s, u"orv.clipboard"_s)});
        QVERIFY(run(f.model.enterModeFromQuery()));
        QCOMPARE(f.model.currentMode()->id, u"mode.Clipboard History"_s);
        QCOMPARE(f.uses(u"row.Clipboard History"_s), 1);
        // Entering the mode also marks its hint as completed in the settings, so the record
        // outlasts this search.
        QVERIFY(f.settings.record().completedPlaceholderHintIDs.contains(u"clipboard"_s));
    }

    void tab_picksTheBestMatchingMode_data() {
        // The first row, selected, carries no mode; the others carry one each,
        // given as "title|mode name" (the mode name is also the mode's id).
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("entered"); // the mode name entered; empty: none
        // Both titles start with "cal", so the match is equal and the title decides: after "Calc"
        // against "Cale", 'c' comes before 'e' and "Calculator History" wins although it is the
        // later row.
        QTest::newRow("equal matches: first title in code-point order")
            << u"cal"_s << QStringList{u"Calendar|Agenda"_s, u"Calculator History|Tape"_s}
            << u"Tape"_s;
        // U+1F600 is stored in UTF-16 as a pair starting with 0xD83D, which is below 0xFFFD.
        // Comparing units would pick "Emoji"; comparing code points puts U+FFFD first and picks
        // "Replacement".
        QTest::newRow("code points, not UTF-16 units")
            << u"x"_s << QStringList{u"X \U0001F600|Emoji"_s, u"X \uFFFD|Replacement"_s}
            << u"Replacement"_s;
        QTest::newRow("equal titles: the earlier row")
            << u"notes"_s << QStringList{u"Notes|First"_s, u"Notes|Second"_s} << u"First"_s;
        // "Apple Notes" comes first by title, but "notes" is the whole of the other title. Match
        // quality is compared first and the title only breaks ties.
        QTest::newRow("better match beats title order")
            << u"notes"_s << QStringList{u"Apple Notes|Apple"_s, u"Notes|Plain"_s} << u"Plain"_s;
        QTest::newRow("mode name matches")
            << u"agenda"_s << QStringList{u"Calendar|Agenda"_s} << u"Agenda"_s;
        QTest::newRow("case and diacritics folded")
            << u" CALÉ "_s << QStringList{u"Calendar|Agenda"_s} << u"Agenda"_s;
        // "lendar" is found only in the middle of "Calendar". Such a match is too weak for Tab, so
        // no mode is entered and the call gives false.
        QTest::newRow("below 820: substring")
            << u"lendar"_s << QStringList{u"Calendar|Agenda"_s} << QString();
        QTest::newRow("blank query") << u"  "_s << QStringList{u"Calendar|Agenda"_s} << QString();
    }
    void tab_picksTheBestMatchingMode() {
        QFETCH(QString, query);
        QFETCH(QStringList, rows);
        QFETCH(QString, entered);
        Fixture f;
        // With 1000 against the default 100 of the other rows, the plain row comes first and is
        // selected. Having no mode, it forces the search for a match among the rest.
        SearchResultList results = {std::make_shared<FixedResult>(u"plain"_s, 1000)};
        for (const QString& row : rows) {
            const QStringList parts = row.split(u'|');
            auto result = withMode(parts.at(0), parts.at(1));
            // The mode id and usage key are replaced by the mode name because two rows titled
            // "Notes" would otherwise share both, and the test could not tell which one was
            // entered.
            result->carriedMode->id = parts.at(1);
            result->key = parts.at(1);
            results.append(result);
        }
        f.show(query, results);
        QCOMPARE(f.model.selected(), 0);
        QCOMPARE(run(f.model.enterModeFromQuery()), !entered.isEmpty());
        QCOMPARE(f.model.currentMode() ? f.model.currentMode()->id : QString(), entered);
        if (!entered.isEmpty())
            QCOMPARE(f.uses(entered), 1);
        // Entering a mode starts its own search; this lets that search be asked and answered
        // before the fixture goes.
        drainEventLoop();
        f.apps->answerAll();
    }

    void tab_whileSearching_entersTheModeTheTypedTextFinds_data() {
        QTest::addColumn<bool>("lateTierAnswers");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QString>("entered");
        QTest::newRow("the late tier brings the better row")
            << true << 1 << u"mode.Clipboard History"_s;
        QTest::newRow("a search that never ends enters the first row's mode after the limit")
            << false << 1 << u"mode.Calculator History"_s;
        QTest::newRow("Tab pressed twice while waiting enters once")
            << true << 2 << u"mode.Clipboard History"_s;
    }
    void tab_whileSearching_entersTheModeTheTypedTextFinds() {
        QFETCH(bool, lateTierAnswers);
        QFETCH(int, tabs);
        QFETCH(QString, entered);
        Fixture f;
        auto clipboard = f.addProvider(u"orv.clipboard"_s, 20);
        // "cl" does not occur in "Calculator History", so the first tier's row can be entered only
        // because it is the selected one when the limit runs out.
        f.search(u"cl"_s);
        f.apps->answer({withMode(u"Calculator History"_s, u"Tape"_s)});
        QVERIFY(f.model.isSearching());

        std::vector<QCoro::Task<bool>> presses =
            f.pressWhileSearching(tabs, [&f] { return f.model.enterModeFromQuery(); });
        // Tab waits for the search just as Return does, so the mode of the early row is not
        // entered yet.
        QVERIFY(!f.model.currentMode());
        if (lateTierAnswers)
            clipboard->answer(
                {withMode(u"Clipboard History"_s, u"Clipboard"_s, u"orv.clipboard"_s, 200)});
        else
            f.clock.advance(Orv::SearchModel::submitSettleLimit - 100ms);
        drainEventLoop();
        for (QCoro::Task<bool>& press : presses)
            QVERIFY(press.isReady());
        QCOMPARE(f.model.currentMode() ? f.model.currentMode()->id : QString(), entered);
        // Turns the mode id back into the row's key: "mode.Clipboard History" without its first
        // five characters is "Clipboard History", which gives "row.Clipboard History". The count
        // stays 1 after two presses.
        QCOMPARE(f.uses(u"row."_s + entered.sliced(u"mode."_s.size())), 1);
        // Depending on the case, either provider may still have a question open: the late tier's,
        // or the one asked by the mode just entered.
        clipboard->answerAll();
        f.apps->answerAll();
    }

    void modeDrafts_keepTheTypedTextOfOneLineModes_data() {
        QTest::addColumn<bool>("multiline");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("draft");
        // Trimming decides only whether a draft is blank. The text that is kept retains its outer
        // spaces.
        QTest::newRow("kept as typed")
            << false << u"  half a thought "_s << std::optional(u"  half a thought "_s);
        QTest::newRow("blank removes the draft") << false << u" \n "_s << std::optional<QString>();
        QTest::newRow("empty removes the draft") << false << QString() << std::optional<QString>();
        QTest::newRow("multi-line never kept") << true << u"a prompt"_s << std::optional<QString>();
    }
    void modeDrafts_keepTheTypedTextOfOneLineModes() {
        QFETCH(bool, multiline);
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, draft);
        Fixture f;
        const LauncherMode mode =
            modeOwnedBy(u"orv.apps.search"_s, u"orv.test.mode"_s, u"Test"_s, multiline);
        // The earlier draft gives the blank and empty cases something to remove; without it they
        // would pass even if leaving the mode simply stored nothing. The check after re-entry
        // proves that the draft was there.
        if (!multiline) {
            // An earlier visit left a draft behind.
            f.enter(mode);
            f.model.setQuery(u"earlier"_s);
            f.model.exitMode();
            f.enter(mode);
            QCOMPARE(f.model.query(), u"earlier"_s);
        } else {
            f.enter(mode);
        }
        f.model.setQuery(typed);
        f.model.exitMode();
        QCOMPARE(f.model.modeDrafts().contains(mode.id), draft.has_value());
        if (draft)
            QCOMPARE(f.model.modeDrafts().value(mode.id), *draft);
        // Entering again shows what the draft is for: it becomes the query, and without one the
        // query is empty.
        f.enter(mode);
        QCOMPARE(f.model.query(), draft.value_or(QString()));
    }

    void exitMode_returnsToAnEmptyRootWithoutSearching() {
        Fixture f;
        const LauncherMode mode = modeOwnedBy(u"orv.apps.search"_s, u"orv.test.mode"_s);
        // Not `f.enter`, because the search has to be still open when the mode is left.
        f.model.enterMode(mode);
        drainEventLoop();
        QVERIFY(f.model.isSearching());
        // Starts after the entry, so the single signal counted below is the one that clears the
        // rows on exit.
        QSignalSpy published(&f.model, &Orv::SearchModel::resultsChanged);
        f.model.exitMode();
        QVERIFY(!f.model.currentMode());
        QVERIFY(!f.model.isSearching());
        QCOMPARE(published.size(), 1); // cleared
        // The answer belongs to the search that the exit cancelled. It must neither fill the
        // root's list nor send another signal.
        f.apps->answer(fixedResults({u"late"_s}));
        drainEventLoop();
        QVERIFY(f.model.results().isEmpty());
        QCOMPARE(published.size(), 1);
        QCOMPARE(f.apps->exited, QStringList{mode.id});
        // The one question is the mode's own; a search started by returning to the root would make
        // it two.
        QCOMPARE(f.apps->asked.size(), 1); // no root search started

        QSignalSpy modeChanges(&f.model, &Orv::SearchModel::currentModeChanged);
        f.model.exitMode(); // at the root: nothing
        QCOMPARE(modeChanges.size(), 0);
    }

    void enterMode_fromAnotherModeKeepsNoDraftAndTellsNoExit() {
        Fixture f;
        const LauncherMode first = modeOwnedBy(u"orv.apps.search"_s, u"orv.test.first"_s);
        const LauncherMode second = modeOwnedBy(u"orv.apps.search"_s, u"orv.test.second"_s);
        f.enter(first);
        f.model.setQuery(u"typed"_s);
        QSignalSpy modeChanges(&f.model, &Orv::SearchModel::currentModeChanged);
        f.enter(second);
        // Entering the mode that is already current is treated as a new entry: it notifies again
        // and its owner hears of it a third time in all.
        f.enter(second);
        QCOMPARE(modeChanges.size(), 2); // every assignment notifies
        // "typed" is lost on purpose: only leaving for the root stores a draft and tells the owner
        // of an exit, while a direct switch does neither.
        QVERIFY(f.model.modeDrafts().isEmpty());
        QVERIFY(f.apps->exited.isEmpty());
        // The extra parentheses are needed because the macro would otherwise split its arguments
        // at the commas inside the braces.
        QCOMPARE(f.apps->entered, (QStringList{first.id, second.id, second.id}));
    }

    void reset_returnsToTheRootAndKeepsAttachmentsDraftsAndToast() {
        Fixture f;
        const LauncherMode mode = modeOwnedBy(u"orv.apps.search"_s, u"orv.test.mode"_s);
        f.enter(mode);
        f.model.setQuery(u"draft"_s);
        f.model.attachments().registerText(QString(300, u'x'));
        f.model.toasts().show(u"Saved"_s, u"checkmark.circle.fill"_s);
        // From inside a mode, reset goes through the same steps as an exit: the draft is stored
        // and the owner is told.
        f.model.reset();
        drainEventLoop();
        QVERIFY(!f.model.currentMode());
        QCOMPARE(f.model.modeDrafts().value(mode.id), u"draft"_s);
        QCOMPARE(f.apps->exited, QStringList{mode.id});

        f.show(u"root"_s, fixedResults({u"a"_s, u"b"_s}));
        // Moves off row 0, so that the later check for 0 shows that reset put the selection back.
        f.model.setSelected(1);
        // Leaves a search open for the second reset, which starts from the root this time. Its
        // late answer further down must be dropped.
        f.search(u"roots"_s);
        f.model.reset();
        QVERIFY(!f.model.isSearching());
        QCOMPARE(f.model.query(), QString());
        QVERIFY(f.model.results().isEmpty());
        QCOMPARE(f.model.selected(), 0);
        f.apps->answer(fixedResults({u"late"_s})); // the cancelled search's list
        QVERIFY(f.model.results().isEmpty());
        // Checked after both resets. The attachment, the paste count and the toast were made
        // inside the mode and must outlive it, since tokens in a kept draft may still refer to the
        // pasted text.
        QCOMPARE(f.model.attachments().list().size(), 1);
        QCOMPARE(f.model.attachments().pasteCounter(), 1);
        QCOMPARE(f.model.toasts().current()->text, u"Saved"_s);
    }
};

ORV_TEST_MAIN(SearchSubmissionTest)
#include "tst_SearchSubmission.moc"
