// SPDX-License-Identifier: GPL-3.0-or-later
// The window switcher over the fake window layer and the fake clock: which
// windows a query finds and how they show, when the window list is read
// again, and which window Return raises.

#include "Core/Commands/Command.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "OrvTest.h"
#include "Platform/fake/FakeAppWindows.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeProcessReader.h"
#include "Platform/fake/FakeRunningApps.h"
#include "Platform/fake/FakeUserEventTime.h"
#include "Windows/Switcher/WindowSnapshotCache.h"
#include "Windows/Switcher/WindowSwitchResult.h"
#include "Windows/Switcher/WindowSwitcherInstall.h"
#include "Windows/Switcher/WindowSwitcherProvider.h"

#include <QCoro/QCoroTask>
#include <QSemaphore>

#include <atomic>

using namespace Orv;
using namespace std::chrono_literals;

namespace {

constexpr uint ownUid = 1000;
constexpr qint32 ownPid = 900;
constexpr qint32 editorPid = 501;
constexpr qint32 terminalPid = 502;

AppWindow windowOf(quint32 id, qint32 pid, const QString& owner, const QString& title,
                   int layer = 0) {
    AppWindow window;
    window.id = id;
    window.pid = pid;
    window.ownerName = owner;
    window.title = title;
    window.frame = QRectF(100, 100, 400, 300);
    window.layer = layer;
    return window;
}

// The editor (a desktop entry) and a terminal (none), Orv itself, and the
// switcher installed over them.
struct Desktop {
    Desktop() {
        editor = application(editorPid, u"Editor"_qs, u"org.example.Editor"_qs);
        terminal = application(terminalPid, u"xterm"_qs, {});
        runningApps.setRunningApps({editor, terminal, application(ownPid, u"Orv"_qs, {})});
        setWindows({windowOf(11, editorPid, u"Editor"_qs, u"Notes"_qs),
                    windowOf(21, terminalPid, u"xterm"_qs, u"build log"_qs)});
        installWindowSwitcher(
            contributions, commands,
            WindowSwitcherServices{appWindows, runningApps, eventTime, clock, ownPid});
    }
    RunningApp application(qint32 pid, const QString& name, const QString& desktopID) {
        RunningApp app;
        app.pid = pid;
        app.startTime = quint64(pid) * 10;
        app.uid = ownUid;
        app.name = name;
        app.desktopID = desktopID;
        processes.set(pid, {app.startTime, ownUid, {}});
        return app;
    }
    // Lists `windows` and makes them their owners' windows.
    void setWindows(const QList<AppWindow>& windows) {
        appWindows.setWindows(windows);
        QList<RunningApp> apps = runningApps.runningApps();
        for (RunningApp& app : apps) {
            app.windows.clear();
            for (const AppWindow& window : windows) {
                if (window.pid == app.pid)
                    app.windows.append(window.id);
            }
        }
        runningApps.setRunningApps(apps);
    }
    SearchProvider& provider() const { return *contributions.providers().constFirst(); }
    SearchResultList search(const QString& query) {
        return QCoro::waitFor(provider().search(SearchQuery(query)));
    }
    QStringList titlesFound(const QString& query) {
        QStringList titles;
        for (const auto& result : search(query))
            titles.append(result->title());
        return titles;
    }
    QCoro::Task<> startActivating(const OpenWindow& window) {
        return commands.command(activateWindowCommandID())->perform(AnyCommandArgument(window));
    }
    // Runs the command to its end as the launcher does; the window manager
    // never reports back. What it reported to the user.
    std::optional<QString> activate(const OpenWindow& window) {
        QCoro::Task<std::optional<QString>> activating =
            commands.command(activateWindowCommandID())
                ->performReportingFailure(AnyCommandArgument(window));
        clock.advance(activationWait);
        return QCoro::waitFor(std::move(activating));
    }

    RunningApp editor;
    RunningApp terminal;
    FakeClock clock;
    FakeProcessReader processes;
    FakeAppWindows appWindows{processes, ownUid};
    FakeRunningApps runningApps{processes, ownUid};
    FakeUserEventTime eventTime;
    ContributionRegistry contributions;
    CommandRegistry commands;
};

const WindowSwitchResult& switchResult(const std::shared_ptr<const SearchResult>& result) {
    return dynamic_cast<const WindowSwitchResult&>(*result);
}

} // namespace

class WindowSwitcherTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void installsTheProviderAndAnUnlistedCommand() {
        Desktop desktop;
        QCOMPARE(desktop.contributions.providers().size(), 1);
        QCOMPARE(desktop.provider().id(), u"orv.windowSwitcher"_qs);
        QCOMPARE(desktop.provider().priority(), 32);
        const auto command = desktop.commands.command("orv.windowSwitcher.activate");
        QVERIFY(command);
        QCOMPARE(command->title(), u"Switch to Window"_qs);
        QCOMPARE(command->subtitle(), std::optional(u"Raise the selected on-screen window"_qs));
        QVERIFY(!command->showsInCommandList());
    }

    // Under two characters, once trimmed, the window list is never read.
    void shortQueriesReadNothing_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("reads");
        QTest::newRow("one letter") << u"n"_qs << 0;
        QTest::newRow("one letter among blanks") << u" n \n"_qs << 0;
        QTest::newRow("one character of two code units") << u"🇫🇷"_qs << 0;
        QTest::newRow("two letters") << u"no"_qs << 1;
    }
    void shortQueriesReadNothing() {
        QFETCH(QString, query);
        QFETCH(int, reads);
        Desktop desktop;
        const SearchResultList results = desktop.search(query);
        QCOMPARE(desktop.appWindows.windowListReads(), reads);
        QCOMPARE(results.size(), reads);
    }

    // The title, the owner's name or the desktop id holds the query, in any
    // case; Orv's own windows, windows above the ordinary layer and
    // untitled ones never show.
    void findsWindowsByTitleOwnerOrDesktopID_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("title") << u"NOTE"_qs << QStringList{u"Notes"_qs, u"Notes"_qs};
        QTest::newRow("owner") << u"xter"_qs << QStringList{u"build log"_qs};
        QTest::newRow("desktop id") << u"example"_qs << QStringList{u"Notes"_qs, u"Notes"_qs};
        QTest::newRow("above the others") << u"palette"_qs << QStringList{};
        QTest::newRow("inside a word") << u"ild"_qs << QStringList{u"build log"_qs};
        QTest::newRow("nothing") << u"zebra"_qs << QStringList{};
        QTest::newRow("orv's own") << u"settings"_qs << QStringList{};
    }
    void findsWindowsByTitleOwnerOrDesktopID() {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        Desktop desktop;
        desktop.setWindows({
            windowOf(11, editorPid, u"Editor"_qs, u"Notes"_qs),
            windowOf(12, editorPid, u"Editor"_qs, u"Notes"_qs),
            windowOf(13, editorPid, u"Editor"_qs, u"Palette"_qs, 3),
            windowOf(14, editorPid, u"Editor"_qs, {}),
            windowOf(21, terminalPid, u"xterm"_qs, u"build log"_qs),
            windowOf(31, ownPid, u"Orv"_qs, u"Orv settings"_qs),
        });
        QCOMPARE(desktop.titlesFound(query), titles);
    }

    // Two windows of one application with one title look alike and differ
    // by id; a window without a desktop entry shows the window symbol and
    // keys its usage by its owner's name.
    void rowsShowTheWindowAndItsOwner() {
        Desktop desktop;
        desktop.setWindows({windowOf(11, editorPid, u"Editor"_qs, u"Notes"_qs),
                            windowOf(12, editorPid, u"Editor"_qs, u"Notes"_qs),
                            windowOf(21, terminalPid, u"xterm"_qs, u"notes.txt — vim"_qs)});
        const SearchResultList results = desktop.search(u"notes"_qs);
        QCOMPARE(results.size(), 3);
        const WindowSwitchResult& first = switchResult(results.at(0));
        const WindowSwitchResult& second = switchResult(results.at(1));
        QCOMPARE(first.id(), u"orv.windowSwitcher.11"_qs);
        QCOMPARE(second.id(), u"orv.windowSwitcher.12"_qs);
        for (const WindowSwitchResult* row : {&first, &second}) {
            QCOMPARE(row->title(), u"Notes"_qs);
            QCOMPARE(row->subtitle(), std::optional(u"Editor"_qs));
            QCOMPARE(row->icon(), ResultIcon::bundleIdentifier(u"org.example.Editor"_qs));
            QCOMPARE(row->usageKey(), u"orv.windowSwitcher.org.example.Editor:Notes"_qs);
        }
        QCOMPARE(first.score(SearchQuery(u"notes"_qs)), second.score(SearchQuery(u"notes"_qs)));
        QCOMPARE(first.primaryActionTitle(), u"Open"_qs);
        QVERIFY(!first.keepsPanelOpen());
        const CommandInvocation invocation = first.primaryInvocation();
        QCOMPARE(invocation.id, CommandID("orv.windowSwitcher.activate"));
        const OpenWindow* argument = commandArgument<OpenWindow>(invocation.argument);
        QVERIFY(argument);
        QVERIFY(*argument == first.window());
        const WindowSwitchResult& vim = switchResult(results.at(2));
        QCOMPARE(vim.icon(), ResultIcon::systemSymbol(u"macwindow"_qs));
        QCOMPARE(vim.usageKey(), u"orv.windowSwitcher.xterm:notes.txt — vim"_qs);
        QCOMPARE(vim.window().bundleIdentifier, std::nullopt);
    }

    // The score is the title's, with the owner's name as the one keyword: a
    // window found only by its desktop id scores 0, which drops it.
    void scoresTheTitleThenTheOwner_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("kept");
        QTest::newRow("title") << u"not"_qs << true;
        QTest::newRow("owner") << u"edit"_qs << true;
        QTest::newRow("desktop id only") << u"org.exa"_qs << false;
    }
    void scoresTheTitleThenTheOwner() {
        QFETCH(QString, query);
        QFETCH(bool, kept);
        Desktop desktop;
        const SearchResultList results = desktop.search(query);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.constFirst()->score(SearchQuery(query)) > 0, kept);
    }

    // A list is reused by a request that starts less than 0.2 s after the
    // request that read it; a window opened since shows only after that.
    void theListIsReadAgainAfterAFifthOfASecond_data() {
        QTest::addColumn<int>("later");
        QTest::addColumn<int>("reads");
        QTest::newRow("0.1 s") << 100 << 1;
        QTest::newRow("just under 0.2 s") << 199 << 1;
        QTest::newRow("0.2 s") << 200 << 2;
        QTest::newRow("0.25 s") << 250 << 2;
    }
    void theListIsReadAgainAfterAFifthOfASecond() {
        QFETCH(int, later);
        QFETCH(int, reads);
        Desktop desktop;
        QCOMPARE(desktop.titlesFound(u"no"_qs), QStringList{u"Notes"_qs});
        desktop.setWindows({windowOf(11, editorPid, u"Editor"_qs, u"Notes"_qs),
                            windowOf(12, editorPid, u"Editor"_qs, u"Novel"_qs)});
        desktop.clock.advance(std::chrono::milliseconds(later));
        const QStringList found = desktop.titlesFound(u"no"_qs);
        QCOMPARE(desktop.appWindows.windowListReads(), reads);
        QCOMPARE(found.contains(u"Novel"_qs), reads == 2);
        // The kept list serves every request in its life, not only the first.
        QCOMPARE(desktop.titlesFound(u"no"_qs), found);
        QCOMPARE(desktop.appWindows.windowListReads(), reads);
    }

    // The list read again (every 0.2 s of typing) mostly comes back as it
    // was: a window unchanged answers with its row of the last search, so
    // the result list reads nothing of it again; a window changed in any
    // field, or new, gets a row of its own. Case is folded as before.
    void anUnchangedWindowKeepsItsRow_data() {
        QTest::addColumn<QList<AppWindow>>("windowsNow");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<quint32>>("keptRows");
        QTest::addColumn<QStringList>("titles");
        const AppWindow notes = windowOf(11, editorPid, u"Editor"_qs, u"Notes"_qs);
        const AppWindow novel = windowOf(12, editorPid, u"Editor"_qs, u"NOVEL"_qs);
        const AppWindow log = windowOf(21, terminalPid, u"xterm"_qs, u"now.log"_qs);
        QTest::newRow("the same list")
            << QList<AppWindow>{notes, novel, log} << u"no"_qs << QList<quint32>{11, 12, 21}
            << QStringList{u"Notes"_qs, u"NOVEL"_qs, u"now.log"_qs};
        QTest::newRow("a title changed")
            << QList<AppWindow>{notes, windowOf(12, editorPid, u"Editor"_qs, u"Novels"_qs), log}
            << u"no"_qs << QList<quint32>{11, 21}
            << QStringList{u"Notes"_qs, u"Novels"_qs, u"now.log"_qs};
        QTest::newRow("reordered, one closed, one opened")
            << QList<AppWindow>{log, windowOf(13, editorPid, u"Editor"_qs, u"Nobody"_qs), notes}
            << u"NO"_qs << QList<quint32>{11, 21}
            << QStringList{u"now.log"_qs, u"Nobody"_qs, u"Notes"_qs};
        QTest::newRow("found by the owner")
            << QList<AppWindow>{notes, novel, log} << u"edit"_qs << QList<quint32>{11, 12}
            << QStringList{u"Notes"_qs, u"NOVEL"_qs};
    }
    void anUnchangedWindowKeepsItsRow() {
        QFETCH(QList<AppWindow>, windowsNow);
        QFETCH(QString, query);
        QFETCH(QList<quint32>, keptRows);
        QFETCH(QStringList, titles);
        Desktop desktop;
        desktop.setWindows({windowOf(11, editorPid, u"Editor"_qs, u"Notes"_qs),
                            windowOf(12, editorPid, u"Editor"_qs, u"NOVEL"_qs),
                            windowOf(21, terminalPid, u"xterm"_qs, u"now.log"_qs)});
        QHash<quint32, std::shared_ptr<const SearchResult>> before;
        for (const auto& result : desktop.search(u"no"_qs))
            before.insert(switchResult(result).window().id, result);
        QCOMPARE(before.size(), 3);
        desktop.setWindows(windowsNow);
        desktop.clock.advance(WindowSnapshotCache::ttl);
        const SearchResultList results = desktop.search(query);
        QCOMPARE(desktop.appWindows.windowListReads(), 2);
        QStringList found;
        QList<quint32> kept;
        for (const auto& result : results) {
            found.append(result->title());
            const quint32 id = switchResult(result).window().id;
            if (before.value(id) == result)
                kept.append(id);
        }
        std::sort(kept.begin(), kept.end());
        QCOMPARE(found, titles);
        QCOMPARE(kept, keptRows);
    }

    // A list from the future (the system clock was set back since) is
    // stale, not fresh until that time comes again.
    void aClockSetBackReadsAgain() {
        struct SetClock final : Clock {
            QDateTime time = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
            QDateTime now() const override { return time; }
            TimerId callAfter(std::chrono::milliseconds, std::function<void()>) override {
                return 0;
            }
            void cancel(TimerId) override {}
        } clock;
        std::atomic<int> reads = 0;
        WindowSnapshotCache cache(clock, [&reads] {
            ++reads;
            return QList<OpenWindow>{};
        });
        QCoro::waitFor(cache.currentWindows());
        clock.time = clock.time.addSecs(-3600);
        QCoro::waitFor(cache.currentWindows());
        QCOMPARE(reads.load(), 2);
    }

    // The age counts from the start of the request that read the list, not
    // from the read's end; two stale requests both read.
    void aListIsAsOldAsItsRequest() {
        FakeClock clock;
        std::atomic<int> reads = 0;
        QSemaphore finish;
        WindowSnapshotCache cache(clock, [&reads, &finish] {
            ++reads;
            finish.acquire();
            return QList<OpenWindow>{};
        });
        QCoro::Task<QList<OpenWindow>> first = cache.currentWindows();
        QCoro::Task<QList<OpenWindow>> second = cache.currentWindows();
        QTRY_COMPARE(reads.load(), 2);
        clock.advance(150ms);
        finish.release(2);
        QCoro::waitFor(std::move(first));
        QCoro::waitFor(std::move(second));
        clock.advance(49ms); // 0.199 s after the requests
        finish.release();
        QCoro::waitFor(cache.currentWindows());
        QCOMPARE(reads.load(), 2);
        clock.advance(1ms);
        QCoro::waitFor(cache.currentWindows());
        QCOMPARE(reads.load(), 3);
    }

    // Return activates the owner, then raises its window with the row's
    // title: exactly, else by containment either way (an untitled window
    // in neither), at the user's last key press. The row's own id plays no
    // part. An application that quit is reported, for the launcher to say.
    void activationRaisesTheWindowWithTheTitle_data() {
        QTest::addColumn<QStringList>("titlesNow");
        QTest::addColumn<bool>("running");
        QTest::addColumn<quint32>("raised");
        QTest::addColumn<int>("activations");
        QTest::addColumn<QString>("reported");
        QTest::newRow("exact before containing") << QStringList{u"Notes — Draft"_qs, u"Notes"_qs}
                                                 << true << quint32(12) << 1 << QString();
        QTest::newRow("renamed since listed")
            << QStringList{u"Notes — Draft"_qs} << true << quint32(11) << 1 << QString();
        QTest::newRow("shortened since listed")
            << QStringList{u"Palette"_qs, u"Not"_qs} << true << quint32(12) << 1 << QString();
        QTest::newRow("an untitled window skipped")
            << QStringList{QString(), u"Notes — Draft"_qs} << true << quint32(12) << 1 << QString();
        QTest::newRow("the window gone")
            << QStringList{u"Palette"_qs} << true << quint32(0) << 1 << QString();
        QTest::newRow("the application quit")
            << QStringList{} << false << quint32(0) << 0 << u"Couldn't switch to Editor"_qs;
    }
    void activationRaisesTheWindowWithTheTitle() {
        QFETCH(QStringList, titlesNow);
        QFETCH(bool, running);
        QFETCH(quint32, raised);
        QFETCH(int, activations);
        QFETCH(QString, reported);
        Desktop desktop;
        const OpenWindow listed{11, editorPid, u"Editor"_qs, u"Notes"_qs, u"org.example.Editor"_qs};
        QList<AppWindow> windows;
        for (qsizetype index = 0; index < titlesNow.size(); ++index)
            windows.append(
                windowOf(quint32(11 + index), editorPid, u"Editor"_qs, titlesNow.at(index)));
        desktop.setWindows(windows);
        if (!running)
            desktop.runningApps.setRunningApps({desktop.terminal});
        desktop.eventTime.time = 4242;
        QCOMPARE(desktop.activate(listed).value_or(QString()), reported);
        QCOMPARE(desktop.runningApps.activations().size(), activations);
        const QList<FakeAppWindows::Raise> expected =
            raised ? QList{FakeAppWindows::Raise{raised, 4242}} : QList<FakeAppWindows::Raise>{};
        QCOMPARE(desktop.appWindows.raises(), expected);
    }

    // The panel hides once the command returns, and gives the keyboard back
    // to the window it showed over if it still has it: the command returns
    // once the window manager reports the raised window active, or after a
    // while.
    void theCommandReturnsOnceTheWindowIsActive() {
        Desktop desktop;
        desktop.setWindows({windowOf(11, editorPid, u"Editor"_qs, u"Draft"_qs),
                            windowOf(12, editorPid, u"Editor"_qs, u"Notes"_qs)});
        const OpenWindow notes{12, editorPid, u"Editor"_qs, u"Notes"_qs, u"org.example.Editor"_qs};
        QCoro::Task<> reported = desktop.startActivating(notes);
        QVERIFY(!reported.isReady());
        desktop.appWindows.setActiveWindow(11); // another window first
        QCoreApplication::processEvents();
        QVERIFY(!reported.isReady());
        desktop.appWindows.setActiveWindow(12);
        QTRY_VERIFY(reported.isReady());

        desktop.appWindows.setActiveWindow(11);
        QCoro::Task<> silent = desktop.startActivating(notes);
        desktop.clock.advance(activationWait - 1ms);
        QCoreApplication::processEvents();
        QVERIFY(!silent.isReady());
        desktop.clock.advance(1ms);
        QTRY_VERIFY(silent.isReady());
        QCOMPARE(desktop.appWindows.raises().size(), 2);
    }

    // Anything but a window as the argument does nothing.
    void theCommandWantsAWindow() {
        Desktop desktop;
        const auto command = desktop.commands.command(activateWindowCommandID());
        QCoro::waitFor(command->perform(std::nullopt));
        QCoro::waitFor(command->perform(AnyCommandArgument(u"Notes"_qs)));
        QVERIFY(desktop.runningApps.activations().isEmpty());
        QVERIFY(desktop.appWindows.raises().isEmpty());
    }
};

ORV_GUI_TEST_MAIN(WindowSwitcherTest)
#include "tst_WindowSwitcher.moc"
