// SPDX-License-Identifier: GPL-3.0-or-later
// The processes feature over fake running applications and fake /proc
// readings: the query parser, the listing and the two commands.

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "OrvTest.h"
#include "Platform/fake/FakeProcessReader.h"
#include "Platform/fake/FakeRunningApps.h"
#include "Utilities/Processes/ProcessCommand.h"
#include "Utilities/Processes/ProcessResult.h"
#include "Utilities/Processes/ProcessesInstall.h"

#include <csignal>

using namespace Orv;

using OptionalCommand = std::optional<ProcessCommand>;
using SentSignals = QList<FakeRunningApps::SentSignal>;
// QTest columns and QFETCH pass values through QVariant, so the optional command needs a metatype.
// The macro has to stay outside any namespace, hence its place above the anonymous one.
Q_DECLARE_METATYPE(OptionalCommand)

namespace {

// Both the fake applications and the fake readings carry this uid, so a fixture process counts as
// the user's own until a test writes another uid into its reading.
constexpr uint ownUid = 1000;
// Given to installProcesses as the launcher's own pid. It must match the "Orv" entry in
// fixtureApps, since the listing test expects that entry to be left out.
constexpr qint32 orvPid = 900;

// Start time and window derive from the pid: 300 gets start time 3000 and window 30000. Several
// tests spell these products out as literals, so a change to either factor means changing them as
// well.
RunningApp app(qint32 pid, QString name, QString desktopID = {}) {
    RunningApp entry;
    entry.pid = pid;
    entry.startTime = quint64(pid) * 10;
    entry.uid = ownUid;
    entry.name = std::move(name);
    entry.desktopID = std::move(desktopID);
    // An entry without a desktop ID keeps an empty path too, which gives the tests applications
    // that have no desktop entry at all.
    if (!entry.desktopID.isEmpty())
        entry.desktopFilePath = u"/usr/share/applications/"_qs + entry.desktopID + u".desktop"_qs;
    entry.windows = {quint32(pid) * 100};
    return entry;
}

// A small session, in the order the windows appeared.
QList<RunningApp> fixtureApps() {
    // The order is unsorted on purpose of the listing test, which expects rows by name. Safari
    // must stay at index 3, because commandsActOnlyOnTheListedProcess clears the windows of that
    // entry by position. The two Workers share a name, and 650 has none.
    return {
        app(501, u"Worker"_qs),
        app(410, u"Terminal"_qs, u"org.vendor.Terminal"_qs),
        app(orvPid, u"Orv"_qs, u"orv"_qs),
        app(300, u"Safari"_qs, u"org.vendor.Safari"_qs),
        app(777, u"zed"_qs),
        app(650, QString()),
        app(502, u"Worker"_qs),
    };
}

} // namespace

// Qt Test runs each slot once, or once per row of the slot with the same name plus "_data". The
// tests go through the registries that installProcesses fills, then read from the fakes what was
// closed or signalled.
class ProcessesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and again before each data row, so closed windows, sent signals and
    // altered readings never carry over. The reader comes first because the fake applications are
    // built on it.
    void init() {
        m_reader = std::make_unique<FakeProcessReader>();
        m_apps = std::make_unique<FakeRunningApps>(*m_reader, ownUid);
        m_apps->setRunningApps(fixtureApps());
        // Each reading repeats the start time and uid of its listed entry, so every process starts
        // out as the one that was listed. Tests then change or remove the reading of 300 to break
        // that match.
        for (const RunningApp& entry : fixtureApps())
            m_reader->set(entry.pid, {entry.startTime, ownUid, {}});
        m_contributions = std::make_unique<ContributionRegistry>();
        m_commands = std::make_unique<CommandRegistry>();
        installProcesses(*m_contributions, *m_commands, *m_apps, orvPid);
    }

    void parsesTheVerbAndFilter_data() {
        // An empty expected value means that the text is not a process command. A command with an
        // empty filter is something else: the verb alone, which lists everything.
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalCommand>("expected");
        QTest::newRow("kill") << u"kill"_qs << OptionalCommand({u"kill"_qs, {}});
        QTest::newRow("quit") << u"quit"_qs << OptionalCommand({u"quit"_qs, {}});
        // Only the verb is folded to lower case. The filter keeps its letters, as the "Safari" row
        // below shows.
        QTest::newRow("any case") << u"KILL saf"_qs << OptionalCommand({u"kill"_qs, u"saf"_qs});
        QTest::newRow("filter as typed")
            << u"Kill Safari"_qs << OptionalCommand({u"kill"_qs, u"Safari"_qs});
        QTest::newRow("blanks before the filter")
            << u"quit    x"_qs << OptionalCommand({u"quit"_qs, u"x"_qs});
        // The verb has to be a whole word: "killall" and "quitting" begin with a verb and "pkill"
        // ends with one, yet none of them parses.
        QTest::newRow("killall") << u"killall safari"_qs << OptionalCommand();
        QTest::newRow("pkill") << u"pkill safari"_qs << OptionalCommand();
        QTest::newRow("quitting") << u"quitting"_qs << OptionalCommand();
        // Only a space ends the verb, so the tab leaves one long word that equals neither verb.
        QTest::newRow("a tab is not the blank") << u"kill\tsafari"_qs << OptionalCommand();
        QTest::newRow("empty") << QString() << OptionalCommand();
    }
    void parsesTheVerbAndFilter() {
        QFETCH(QString, text);
        QFETCH(OptionalCommand, expected);
        QCOMPARE(parseProcessCommand(text), expected);
    }

    void listsMatchingApplicationsByName_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        // Code-point order: the unnamed one (empty key) first, capitals before small letters.
        const QStringList everyone{u"Unknown"_qs, u"Safari"_qs, u"Terminal"_qs,
                                   u"Worker"_qs,  u"Worker"_qs, u"zed"_qs};
        QTest::newRow("kill") << u"kill"_qs << everyone;
        QTest::newRow("quit with blanks around") << u"  quit  "_qs << everyone;
        QTest::newRow("KILL saf") << u"KILL saf"_qs << QStringList{u"Safari"_qs};
        QTest::newRow("kill, blanks, saf") << u"kill    saf"_qs << QStringList{u"Safari"_qs};
        // Both IDs start with "org.vendor". The rows still come by name, Safari first, although
        // Terminal stands earlier in the fixture.
        QTest::newRow("by desktop id")
            << u"quit org.vendor"_qs << QStringList{u"Safari"_qs, u"Terminal"_qs};
        // "rg" occurs inside "org" and in none of the names, so this row passes only if the ID is
        // searched for a substring, however short.
        QTest::newRow("a short piece of the id")
            << u"quit rg"_qs << QStringList{u"Safari"_qs, u"Terminal"_qs};
        QTest::newRow("quit x") << u"quit x"_qs << QStringList{};
        // "orv" would match both the name and the desktop ID of process 900, so the empty list
        // comes from leaving out the launcher's own pid and not from a failed match.
        QTest::newRow("never Orv itself") << u"kill orv"_qs << QStringList{};
        QTest::newRow("killall") << u"killall safari"_qs << QStringList{};
        QTest::newRow("pkill") << u"pkill safari"_qs << QStringList{};
        QTest::newRow("quitting") << u"quitting"_qs << QStringList{};
    }
    void listsMatchingApplicationsByName() {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        const SearchQuery searchQuery(query);
        const SearchResultList results = search(searchQuery);
        QStringList got;
        for (const auto& result : results) {
            got.append(result->title());
            // The search model drops rows that score 0; a listed row must not be dropped.
            QVERIFY2(result->score(searchQuery) > 0, qPrintable(result->title()));
        }
        // Comparing whole lists checks the order and the repeated "Worker" as well as which titles
        // were found.
        QCOMPARE(got, titles);
    }

    void rowsCarryTheListedProcess() {
        const SearchResultList results = search(SearchQuery(u"kill"_qs));
        QHash<QString, std::shared_ptr<const ProcessResult>> byID;
        // A result of another type is stored as null, and value() gives null for an id that is
        // absent, so one QVERIFY on the looked-up row covers both cases.
        for (const auto& result : results)
            byID.insert(result->id(), std::dynamic_pointer_cast<const ProcessResult>(result));

        const auto safari = byID.value(u"orv.processes.300"_qs);
        QVERIFY(safari);
        QCOMPARE(safari->subtitle(), u"PID 300"_qs);
        QCOMPARE(safari->icon(), ResultIcon::bundleIdentifier(u"org.vendor.Safari"_qs));
        // The key holds the desktop ID and no pid, so uses of Safari add up under one key even
        // after it restarts with a new pid.
        QCOMPARE(safari->usageKey(), u"orv.processes.kill.org.vendor.Safari"_qs);
        QCOMPARE(safari->primaryActionTitle(), u"Quit"_qs);
        QCOMPARE(safari->primaryInvocation().id, CommandID("orv.processes.terminate"));
        // The argument pairs the pid with the start time, 300 and 3000. The pid alone could later
        // belong to another process.
        QCOMPARE(*commandArgument<ProcessIdentity>(safari->primaryInvocation().argument),
                 (ProcessIdentity{300, 3000}));
        const QList<ResultAction> actions = safari->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0].id, u"orv.processes.action.quit"_qs);
        QCOMPARE(actions[0].title, u"Quit"_qs);
        QCOMPARE(actions[0].systemImage, u"xmark.circle"_qs);
        QCOMPARE(actions[0].shortcut, Qt::Key_Return);
        QCOMPARE(actions[0].modifiers, Qt::NoModifier);
        QCOMPARE(actions[0].invocation.id, CommandID("orv.processes.terminate"));
        QCOMPARE(actions[1].id, u"orv.processes.action.forceQuit"_qs);
        QCOMPARE(actions[1].title, u"Force Quit"_qs);
        QCOMPARE(actions[1].systemImage, u"exclamationmark.octagon"_qs);
        QCOMPARE(actions[1].shortcut, Qt::Key_Backspace);
        QCOMPARE(actions[1].modifiers, Qt::ControlModifier);
        QCOMPARE(actions[1].invocation.id, CommandID("orv.processes.forceTerminate"));
        QCOMPARE(*commandArgument<ProcessIdentity>(actions[1].invocation.argument),
                 (ProcessIdentity{300, 3000}));

        // Without a desktop entry: the symbol, and the name as usage key.
        const auto unnamed = byID.value(u"orv.processes.650"_qs);
        QCOMPARE(unnamed->title(), u"Unknown"_qs);
        QCOMPARE(unnamed->icon(), ResultIcon::systemSymbol(u"app.badge"_qs));
        QCOMPARE(unnamed->usageKey(), u"orv.processes.kill.unknown"_qs);
        // Two processes of one name: a row each.
        QVERIFY(byID.contains(u"orv.processes.501"_qs) && byID.contains(u"orv.processes.502"_qs));
    }

    void commandsActOnlyOnTheListedProcess_data() {
        // processNow tells what becomes of pid 300 between listing and command; closed and sent
        // are the complete effects expected on the fake applications.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("processNow");
        QTest::addColumn<bool>("hasWindows");
        QTest::addColumn<QList<quint32>>("closed");
        QTest::addColumn<SentSignals>("sent");
        const QList<quint32> safariWindow{30000};
        const QString quit = u"orv.processes.terminate"_qs;
        const QString force = u"orv.processes.forceTerminate"_qs;
        QTest::newRow("quit closes the windows")
            << quit << u"same"_qs << true << safariWindow << SentSignals{};
        QTest::newRow("quit without windows sends SIGTERM")
            << quit << u"same"_qs << false << QList<quint32>{} << SentSignals{{300, SIGTERM}};
        // The window is still open here, yet the expected list of closed windows is empty: force
        // quit goes straight to the signal.
        QTest::newRow("force quit sends SIGKILL")
            << force << u"same"_qs << true << QList<quint32>{} << SentSignals{{300, SIGKILL}};
        // Both commands must refuse a process that no longer matches. With no windows left, a quit
        // that went ahead regardless would reach its SIGTERM branch and show up in the sent
        // signals.
        for (const QString& command : {quit, force}) {
            const QString name = command == quit ? u"quit"_qs : u"force quit"_qs;
            QTest::addRow("%s: pid reused by another program", qPrintable(name))
                << command << u"reused"_qs << false << QList<quint32>{} << SentSignals{};
            QTest::addRow("%s: another user's process", qPrintable(name))
                << command << u"foreign"_qs << false << QList<quint32>{} << SentSignals{};
            QTest::addRow("%s: exited", qPrintable(name))
                << command << u"gone"_qs << false << QList<quint32>{} << SentSignals{};
        }
    }
    void commandsActOnlyOnTheListedProcess() {
        QFETCH(QString, command);
        QFETCH(QString, processNow);
        QFETCH(bool, hasWindows);
        QFETCH(QList<quint32>, closed);
        QFETCH(SentSignals, sent);
        // The row has to be fetched before the changes below, because they play what happens after
        // the user has seen the list. It keeps the identity {300, 3000} from that moment.
        const auto row = processRow(u"orv.processes.300"_qs);
        QVERIFY(row);
        if (!hasWindows) {
            // The application closed its windows after it was listed.
            QList<RunningApp> apps = fixtureApps();
            // Index 3 is Safari, pid 300, in fixtureApps.
            apps[3].windows.clear();
            m_apps->setRunningApps(apps);
        }
        // Each case breaks one thing only. "reused" keeps the uid but has start time 99999 instead
        // of 3000; "foreign" keeps 3000 but has uid 0 instead of 1000. "same" matches no branch
        // and leaves the reading from init.
        if (processNow == u"reused")
            m_reader->set(300, {99999, ownUid, {}});
        else if (processNow == u"foreign")
            m_reader->set(300, {3000, 0, {}});
        else if (processNow == u"gone")
            m_reader->remove(300);

        // Waits for the command's coroutine to finish, so the fake's records are complete when
        // they are compared.
        QCoro::waitFor(
            m_commands->perform({CommandID(command), AnyCommandArgument(row->process())}));
        QCOMPARE(m_apps->closedWindows(), closed);
        QCOMPARE(m_apps->sentSignals(), sent);
    }

    void commandsWithoutTheProcessDoNothing() {
        for (const CommandID& id :
             {CommandID("orv.processes.terminate"), CommandID("orv.processes.forceTerminate")}) {
            // Pid 300 is listed and running, so in both calls the missing or wrongly typed
            // argument is the only ground for doing nothing.
            QCoro::waitFor(m_commands->perform({id, std::nullopt}));
            // A bare pid says nothing of which process it meant.
            QCoro::waitFor(m_commands->perform({id, AnyCommandArgument(qint32(300))}));
        }
        QVERIFY(m_apps->closedWindows().isEmpty());
        QVERIFY(m_apps->sentSignals().isEmpty());
    }

    void registersTheProviderAndCommands() {
        QCOMPARE(m_contributions->providers().size(), 1);
        QCOMPARE(m_contributions->providers()[0]->id(), u"orv.processes"_qs);
        QCOMPARE(m_contributions->providers()[0]->priority(), 34);
        const auto quit = m_commands->command("orv.processes.terminate");
        const auto force = m_commands->command("orv.processes.forceTerminate");
        // Checked before the lines below dereference both pointers.
        QVERIFY(quit && force);
        QCOMPARE(quit->title(), u"Quit App"_qs);
        QCOMPARE(quit->subtitle(), u"Politely terminate the selected running app"_qs);
        QCOMPARE(force->title(), u"Force Quit App"_qs);
        QCOMPARE(force->subtitle(), u"Send SIGKILL \u2014 use when the app is unresponsive"_qs);
        QVERIFY(quit->showsInCommandList() && force->showsInCommandList());
    }

private:
    // Runs the first provider's search to its end. It relies on init having installed the feature,
    // as constFirst needs a non-empty list.
    SearchResultList search(const SearchQuery& query) {
        return QCoro::waitFor(m_contributions->providers().constFirst()->search(query));
    }
    // Looks in the unfiltered listing and returns null when no row has the id, so callers check
    // the result before using it.
    std::shared_ptr<const ProcessResult> processRow(const QString& id) {
        for (const auto& result : search(SearchQuery(u"kill"_qs))) {
            if (result->id() == id)
                return std::dynamic_pointer_cast<const ProcessResult>(result);
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the registries, with the provider and commands
    // installed in them, go before the fakes they were installed over. Keep the fakes first.
    std::unique_ptr<FakeProcessReader> m_reader;
    std::unique_ptr<FakeRunningApps> m_apps;
    std::unique_ptr<ContributionRegistry> m_contributions;
    std::unique_ptr<CommandRegistry> m_commands;
};

// The generated moc code is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
ORV_TEST_MAIN(ProcessesTest)
#include "tst_Processes.moc"
