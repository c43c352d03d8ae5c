// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Commands/CommandRegistry.h"
#include "LogCapture.h"
#include "OrvTest.h"

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;
using Orv::AnyCommandArgument;
using Orv::CommandID;
using Orv::CommandInvocation;

// Arguments are owned copies: a raw pointer, a string literal included, must
// not become one.
static_assert(!std::is_constructible_v<AnyCommandArgument, const char*>);
// The decltype of a literal is a reference to a char array, not a pointer, so it needs a check of
// its own: a constructor template could take the array without it ever decaying.
static_assert(!std::is_constructible_v<AnyCommandArgument, decltype("literal")>);
// Ids, in contrast, may be written as literals, which the tests below do throughout.
static_assert(std::is_constructible_v<CommandID, decltype("orv.files.copyPath")>);
// A QString becomes an id only when the caller spells out CommandID(...), so ordinary text can't
// slip in where an id is expected.
static_assert(!std::is_convertible_v<QString, CommandID>);

namespace {

// Counts its runs; everything else keeps the defaults unless given.
class CountingCommand : public Orv::Command {
public:
    explicit CountingCommand(CommandID id, bool listed = true)
        : Command(std::move(id))
        , m_listed(listed) {}

    bool showsInCommandList() const override { return m_listed; }

    // The co_return makes this a coroutine, so it hands back a task although it never waits for
    // anything.
    QCoro::Task<> perform(std::optional<AnyCommandArgument>) override {
        ++runs;
        co_return;
    }

    int runs = 0;

private:
    bool m_listed;
};

// Quits a process by id, as the processes feature does: it expects a qint64
// and nothing else.
class QuitProcessCommand : public Orv::Command {
public:
    QuitProcessCommand()
        : Command("orv.processes.quit") {}

    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override {
        // commandArgument gives null both when there is no argument and when it holds another
        // type, so one check covers both cases.
        const qint64* pid = Orv::commandArgument<qint64>(argument);
        if (!pid)
            co_return;
        quitPids.append(*pid);
    }

    // A list rather than a flag, so that a test sees which ids were quit and how many times.
    QList<qint64> quitPids;
};

// Keeps the order it is given, so the result can be used to check sorting.
QStringList idsOf(const QList<std::shared_ptr<Orv::Command>>& commands) {
    QStringList ids;
    for (const auto& command : commands)
        ids.append(command->id().value);
    return ids;
}

} // namespace

// Declares the type to Qt's meta type system for the data column in
// perform_checksArgumentTypeExactly. The macro has to stand at global scope, hence after the
// unnamed namespace is closed.
Q_DECLARE_METATYPE(std::optional<AnyCommandArgument>)

class CommandRegistryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The default title comes from the last part of the id that isn't empty:
    // "orv.apps.launchInstalled" gives "launchInstalled", which is split before each capital and
    // gets a capital at its start, "Launch Installed".
    void defaultCommandTitle_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::newRow("two words") << u"orv.apps.launchInstalled"_s << u"Launch Installed"_s;
        QTest::newRow("three words") << u"orv.agent.closeActiveTab"_s << u"Close Active Tab"_s;
        QTest::newRow("one word") << u"orv.clipboard.pin"_s << u"Pin"_s;
        QTest::newRow("capital pair") << u"orv.network.toggleWiFi"_s << u"Toggle Wi Fi"_s;
        QTest::newRow("every capital starts a word")
            << u"orv.calendar.openURL"_s << u"Open U R L"_s;
        QTest::newRow("digits never start a word")
            << u"orv.files.copy2Clipboard"_s << u"Copy2 Clipboard"_s;
        QTest::newRow("no dot") << u"launcher"_s << u"Launcher"_s;
        // The part after the last dot is empty here, so the one before it, "files", is used.
        QTest::newRow("trailing dot") << u"orv.files."_s << u"Files"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("only dots keep the whole id") << u".."_s << u".."_s;
        // Upper casing can lengthen the text: ß becomes SS, which a mapping of one character to
        // one character can't give.
        QTest::newRow("full upper casing") << u"orv.text.ßig"_s << u"SSig"_s;
        QTest::newRow("accented capital") << u"orv.mail.émailÉdit"_s << u"Émail Édit"_s;
        // The first letter is two code points, e and U+0301. Only the e changes, and the mark must
        // neither be lost nor start a word.
        QTest::newRow("combining mark stays with its letter")
            << u"orv.mail.e\u0301dit"_s << u"E\u0301dit"_s;
        // Circled letters are symbols by category but still have upper and lower case, so the
        // split can't ask for uppercase letters alone.
        QTest::newRow("uppercase symbols split") << u"orv.x.ⓐⒷ"_s << u"Ⓐ Ⓑ"_s;
    }

    void defaultCommandTitle() {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QCOMPARE(Orv::defaultCommandTitle(CommandID(id)), title);
        // A command that gives no title of its own shows the default one.
        QCOMPARE(CountingCommand(CommandID(id)).title(), title);
    }

    void command_defaults() {
        const CountingCommand command("orv.calculator.copyResult");
        QCOMPARE(command.id(), CommandID("orv.calculator.copyResult"));
        QCOMPARE(command.title(), u"Copy Result"_s);
        QVERIFY(!command.subtitle());
        // Asks QuitProcessCommand because CountingCommand overrides showsInCommandList and so
        // can't show the base class's default.
        QVERIFY(static_cast<const Orv::Command&>(QuitProcessCommand()).showsInCommandList());
    }

    void register_replacesEarlierCommandWithSameId() {
        Orv::CommandRegistry registry;
        auto first = std::make_shared<CountingCommand>("orv.clipboard.pin");
        auto second = std::make_shared<CountingCommand>("orv.clipboard.pin");
        registry.registerCommand(first);
        registry.registerCommand(second);

        // Both commands have the same id, so only comparing the pointers tells which one the
        // registry kept.
        QVERIFY(registry.command("orv.clipboard.pin") == second);
        QCOMPARE(idsOf(registry.listedCommands()), QStringList{u"orv.clipboard.pin"_s});
        QCoro::waitFor(registry.perform({"orv.clipboard.pin", std::nullopt}));
        QCOMPARE(first->runs, 0);
        QCOMPARE(second->runs, 1);
    }

    void perform_unknownIdOnlyLogs() {
        Orv::CommandRegistry registry;
        auto registered = std::make_shared<CountingCommand>("orv.clipboard.pin");
        registry.registerCommand(registered);
        Orv::Testing::LogCapture log;

        // The wait has to return normally: an unknown id ends the task without an exception, and
        // the argument that came with it is dropped.
        QCoro::waitFor(registry.perform({"orv.clipboard.unpin", AnyCommandArgument(u"x"_s)}));

        QCOMPARE(log.lines(), QStringList{u"orv: no command registered for orv.clipboard.unpin"_s});
        QCOMPARE(registered->runs, 0);
        QVERIFY(!registry.command("orv.clipboard.unpin"));
    }

    // What a row whose Return does its work elsewhere carries runs nothing,
    // says nothing and is no failure, whatever it is handed; no command
    // needs registering for it, and none shows in the list.
    void perform_noopRunsNothingQuietly() {
        Orv::CommandRegistry registry;
        auto registered = std::make_shared<CountingCommand>("orv.clipboard.pin");
        registry.registerCommand(registered);
        Orv::Testing::LogCapture log;
        const CommandInvocation noop = CommandInvocation::noop();

        // An empty optional is the answer for no failure.
        QCOMPARE(QCoro::waitFor(registry.performReportingFailure(noop)), std::nullopt);
        QCoro::waitFor(registry.perform({noop.id, AnyCommandArgument(u"x"_s)}));

        QCOMPARE(log.lines(), QStringList{});
        QCOMPARE(registered->runs, 0);
        QVERIFY(!noop.argument);
        QCOMPARE(idsOf(registry.listedCommands()), QStringList{u"orv.clipboard.pin"_s});
    }

    void listedCommands_sortedByCodePoint() {
        Orv::CommandRegistry registry;
        QVERIFY(registry.listedCommands().isEmpty());
        // U+FF21 is a single UTF-16 unit above the surrogates that encode
        // U+1F600, so UTF-16 order would put the emoji first.
        const QStringList scrambled = {
            u"orv.apps.launchInstalled"_s,
            u"orv.x.\U0001F600"_s,
            u"orv.agent.nextTab"_s,
            u"orv.x.\uFF21"_s,
            u"orv.a"_s,
            u"orv.Z"_s,
        };
        for (const QString& id : scrambled)
            registry.registerCommand(std::make_shared<CountingCommand>(CommandID(id)));
        // An unlisted command is missing from the expected list below but can still be found by
        // its id.
        registry.registerCommand(std::make_shared<CountingCommand>("orv.agent.hidden", false));

        // Capitals come before small letters, Z being U+005A and a U+0061, and an id that is the
        // beginning of another, such as "orv.a", comes before it.
        const QStringList expected = {
            u"orv.Z"_s,
            u"orv.a"_s,
            u"orv.agent.nextTab"_s,
            u"orv.apps.launchInstalled"_s,
            u"orv.x.\uFF21"_s,
            u"orv.x.\U0001F600"_s,
        };
        QCOMPARE(idsOf(registry.listedCommands()), expected);
        QVERIFY(registry.command("orv.agent.hidden"));
    }

    void perform_checksArgumentTypeExactly_data() {
        QTest::addColumn<std::optional<AnyCommandArgument>>("argument");
        QTest::addColumn<QList<qint64>>("quit");
        QTest::newRow("the expected type")
            << std::optional(AnyCommandArgument(qint64(4242))) << QList<qint64>{4242};
        QTest::newRow("missing") << std::optional<AnyCommandArgument>() << QList<qint64>();
        // Text is not parsed, even when it spells a valid number.
        QTest::newRow("digits as text")
            << std::optional(AnyCommandArgument(u"4242"_s)) << QList<qint64>();
        // A plain 4242 is an int. The value would fit into a qint64 without loss, but the stored
        // type has to match, not just the value.
        QTest::newRow("a narrower integer")
            << std::optional(AnyCommandArgument(4242)) << QList<qint64>();
        // As wide as a qint64 and different only in its sign, which is still another type.
        QTest::newRow("an unsigned integer")
            << std::optional(AnyCommandArgument(quint64(4242))) << QList<qint64>();
    }

    void perform_checksArgumentTypeExactly() {
        QFETCH(std::optional<AnyCommandArgument>, argument);
        QFETCH(QList<qint64>, quit);
        Orv::CommandRegistry registry;
        auto command = std::make_shared<QuitProcessCommand>();
        registry.registerCommand(command);

        // The command is found and run in every row; with a wrong or missing argument it returns
        // early, and the task still ends normally.
        QCoro::waitFor(registry.perform({"orv.processes.quit", argument}));

        QCOMPARE(command->quitPids, quit);
    }
};

ORV_TEST_MAIN(CommandRegistryTest)
#include "tst_CommandRegistry.moc"
