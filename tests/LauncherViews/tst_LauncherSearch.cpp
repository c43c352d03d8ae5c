// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeModeChrome.h"
#include "LauncherViews/LauncherSearch.h"
#include "OrvTest.h"
#include "QmlViewFixture.h"
#include "RowFakes.h"
#include "SearchFakes.h"

#include <QSignalSpy>

// Drives a LauncherSearch over a fake source of results and checks what it reports, both straight
// from C++ and as a probe view in QML sees it. A test typically publishes rows with show(), loads
// the probe, calls one of its functions or changes the model, and compares the probe's properties
// or the recorded command runs. Searches may reach the source only after the event loop has run,
// so tests drain it before counting or answering them.
Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

const CommandID runID(u"orv.test.run"_s);

// A search harness with a recording command, its QML face and a probe view
// reading it.
struct Fixture : AppsSearchHarness {
    std::shared_ptr<RecordingCommand> command = std::make_shared<RecordingCommand>(runID);
    std::shared_ptr<RecordingCommand> other =
        std::make_shared<RecordingCommand>(CommandID(u"orv.test.other"_s));
    LauncherSearch search{model, contributions};
    // Declared after search, so it is destroyed first: the probe holds a pointer to search and
    // must not outlive it.
    QmlViewFixture view;

    Fixture() {
        commands.registerCommand(command);
        commands.registerCommand(other);
    }

    // Rows the probe should start with have to be published before this. The path starts at
    // ORV_SOURCE_DIR, so that variable must be set to the source tree.
    bool load() {
        return view.loadFile(qEnvironmentVariable("ORV_SOURCE_DIR") +
                                 u"/tests/LauncherViews/SearchProbe.qml"_s,
                             {{u"search"_s, QVariant::fromValue(&search)}});
    }
    // Needs a loaded view. A name the probe does not have reads as an empty string, just like an
    // empty property.
    QString probe(const char* name) const { return view.root()->property(name).toString(); }
    // A failed QVERIFY in here leaves this helper, not the test that called it. The drain lets
    // work queued by the call finish before the caller compares.
    void call(const char* function) const {
        QVERIFY(QMetaObject::invokeMethod(view.root(), function));
        drainEventLoop();
    }
};

} // namespace

class LauncherSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void submitReportsWhetherToDismiss_data() {
        QTest::addColumn<bool>("keepsOpen");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("dismissals");
        QTest::addColumn<QString>("shownToast");
        QTest::newRow("closes") << false << QString() << u"dismiss;"_s << QString();
        QTest::newRow("keeps the panel") << true << QString() << u"stay;"_s << QString();
        // keepsOpen is false and the panel is still expected to stay, because there is a toast to
        // show.
        QTest::newRow("confirms") << false << u"Copied"_s << u"stay;"_s
                                  << u"Copied|checkmark.circle.fill"_s;
    }
    void submitReportsWhetherToDismiss() {
        QFETCH(bool, keepsOpen);
        QFETCH(QString, toast);
        QFETCH(QString, dismissals);
        QFETCH(QString, shownToast);
        Fixture f;
        auto result = std::make_shared<FixedResult>(u"r"_s);
        result->keepsOpen = keepsOpen;
        if (!toast.isEmpty())
            result->toast = toast;
        f.show(u"r"_s, {result});
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        f.call("submit");
        QCOMPARE(f.command->runs.size(), 1);
        QCOMPARE(f.probe("dismissals"), dismissals);
        QCOMPARE(f.probe("toast"), shownToast);
        // The harness clock is moved by hand, so the toast runs out without a real wait; the drain
        // lets the change reach the probe.
        f.clock.advance(LauncherToasts::duration);
        drainEventLoop();
        QCOMPARE(f.probe("toast"), QString());
    }

    // The face searches on every change of the text, whoever makes it, so no
    // view repeats it; being made, or the same text again, searches nothing.
    void aChangedQuerySearches() {
        Fixture f;
        // Gives a search queued by construction the chance to run; without it the zero below would
        // prove little.
        drainEventLoop();
        QCOMPARE(f.apps->asked.size(), 0);

        f.search.setQuery(u"ab"_s);
        drainEventLoop();
        // Goes past the face straight to the model and must still cause a search. The drain after
        // each step lets its search be recorded before the next text is set.
        f.model.setQuery(u"abc"_s);
        drainEventLoop();
        f.search.setQuery(u"abc"_s);
        drainEventLoop();
        QStringList asked;
        for (const SearchQuery& query : f.apps->asked)
            asked << query.raw();
        QCOMPARE(asked, (QStringList{u"ab"_s, u"abc"_s}));

        // A view may still run the same text again.
        f.search.scheduleSearch();
        drainEventLoop();
        QCOMPARE(f.apps->asked.size(), 3);
        f.apps->answerAll();
    }

    void anActionComesBackFromQmlWhole() {
        Fixture f;
        auto result = std::make_shared<FixedResult>(u"r"_s);
        ResultAction copy = action(u"orv.test.copy"_s, u"Copy"_s, Qt::Key_C, Qt::ControlModifier);
        // The action names the other command, not the one a submit runs, so the two recorders show
        // whose invocation was used. The payload shows that the argument survives the way through
        // QML.
        copy.invocation = {CommandID(u"orv.test.other"_s), AnyCommandArgument(u"payload"_s)};
        copy.keepsPanelOpen = true;
        result->resultActions = {copy};
        f.show(u"r"_s, {result});
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        f.call("performFirstAction");
        QCOMPARE(f.other->runs, (QList<std::optional<QString>>{u"payload"_s}));
        QCOMPARE(f.command->runs.size(), 0);
        QCOMPARE(f.probe("dismissals"), u"stay;"_s);

        // Anything but an action runs nothing and reports nothing.
        f.call("performNothing");
        QCOMPARE(f.other->runs.size(), 1);
        QCOMPARE(f.probe("dismissals"), u"stay;"_s);
    }

    // The mode and, while one of its owner's modes is current, the chrome
    // its owner registered; a mode of another owner has none.
    void modesAndTheirChromeReachTheView() {
        Fixture f;
        f.contributions.registerModeChrome(u"orv.apps.search"_s,
                                           std::make_shared<FakeModeChrome>(u"orv.test.prompt"_s));
        auto result = std::make_shared<FixedResult>(u"r"_s);
        LauncherMode mode = modeOwnedBy(u"orv.apps.search"_s, u"orv.test.mode"_s, u"Files"_s);
        mode.icon = ResultIcon::systemSymbol(u"folder"_s);
        result->carriedMode = mode;
        f.show(u"r"_s, {result});
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        QCOMPARE(f.probe("mode"), u"root"_s);
        QCOMPARE(f.probe("chrome"), u"none"_s);
        // Invoked without call(), which would drain the event loop: mode and chrome have to be
        // right as soon as the function returns.
        QVERIFY(QMetaObject::invokeMethod(f.view.root(), "enterModeFromQuery"));
        QCOMPARE(f.probe("mode"), u"Files|systemSymbol"_s);
        QCOMPARE(f.probe("chrome"), u"orv.test.prompt"_s);
        drainEventLoop();
        f.apps->answerAll();
        f.search.exitMode();
        QCOMPARE(f.probe("mode"), u"root"_s);
        QCOMPARE(f.probe("chrome"), u"none"_s);
        // No chrome is registered for orv.calendar here, so the one of orv.apps.search must not
        // come back.
        f.model.enterMode(modeOwnedBy(u"orv.calendar"_s, u"orv.calendar.mode"_s, u"Calendar"_s));
        QCOMPARE(f.probe("chrome"), u"none"_s);
        drainEventLoop();
        f.apps->answerAll();
    }

    // The completion is worked out once a change of the text, the results or
    // the mode, and the views hear of it only when it differs.
    void theCompletionIsToldOnlyWhenItChanges() {
        Fixture f;
        QSignalSpy told(&f.search, &LauncherSearch::inlineCompletionChanged);
        const SearchResultList calculator{
            std::make_shared<FixedResult>(u"calc"_s, 900, u"Calculator"_s)};
        f.show(u"calc"_s, calculator);
        // The four typed letters are cut from Calculator and the action is added: calc leaves
        // "ulator - Open".
        QCOMPARE(f.search.inlineCompletion(), u"ulator - Open"_s);
        QCOMPARE(told.size(), 1);
        // The same first row published again for the same text.
        f.model.scheduleSearch();
        drainEventLoop();
        f.apps->answer(calculator);
        QCOMPARE(f.search.inlineCompletion(), u"ulator - Open"_s);
        QCOMPARE(told.size(), 1);
        // A longer text over the same row.
        f.show(u"calcu"_s, calculator);
        QCOMPARE(f.search.inlineCompletion(), u"lator - Open"_s);
        QCOMPARE(told.size(), 2);
        // One letter completes nothing; the rows are still those of "calcu".
        f.search.setQuery(u"c"_s);
        QCOMPARE(f.search.inlineCompletion(), QString());
        QCOMPARE(told.size(), 3);
        f.model.scheduleSearch();
        drainEventLoop();
        // An empty answer takes the row away, but the completion was empty already, so no fourth
        // signal may come.
        f.apps->answer({});
        QCOMPARE(f.search.inlineCompletion(), QString());
        QCOMPARE(told.size(), 3);
    }

    void typedTextAttachmentsAndHintsReachTheView() {
        Fixture f;
        f.show(u"calc"_s, {std::make_shared<FixedResult>(u"calc"_s, 900, u"Calculator"_s)});
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        QCOMPARE(f.probe("completion"), u"ulator - Open"_s);
        // There is no drain before the probe is read: text and completion must be up to date once
        // setQuery() returns.
        f.search.setQuery(u"c"_s);
        QCOMPARE(f.probe("query"), u"c"_s);
        QCOMPARE(f.probe("completion"), QString());

        // Four line feeds make five lines, the number the label shows.
        QVERIFY(f.model.attachments().registerText(u"1\n2\n3\n4\n5"_s));
        QCOMPARE(f.probe("attachments"), u"text:[Pasted text #1 +5 lines]"_s);

        QStringList hints;
        for (const SearchPlaceholderHint& hint : f.contributions.placeholderHints())
            hints.append(hint.text);
        QCOMPARE(f.probe("hints"), hints.join(u','));
        // Entering a mode uses its hint up first.
        const LauncherMode calendar =
            modeOwnedBy(u"orv.calendar"_s, u"orv.calendar.mode"_s, u"Calendar"_s);
        f.model.markPlaceholderHintCompleted(calendar);
        f.model.enterMode(calendar);
        // Relies on the calendar's hint being the first in the list; with another hint ahead of
        // it, this would drop the wrong one.
        hints.removeFirst();
        QCOMPARE(f.probe("hints"), hints.join(u','));
    }
};

ORV_GUI_TEST_MAIN(LauncherSearchTest)
#include "tst_LauncherSearch.moc"
