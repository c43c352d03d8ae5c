// SPDX-License-Identifier: GPL-3.0-or-later
// The agent mode as the launch installs it: the agents offered after the
// built-in ones are merged with the discovered ones, the registries filled,
// and the commands run by id through the real command registry with every
// kind of argument.

#include "AgentMode/AgentModeInstall.h"
#include "AgentMode/AgentModelSelectionInvocation.h"
#include "AgentMode/AgentProvider.h"
#include "AgentMode/Commands/OpenChatViewerCommand.h"
#include "AgentModeFixture.h"
#include "Agents/AgentsInstall.h"
#include "Agents/Sessions/ChatViewerHandoff.h"
#include "Agents/Setup/AgentDiscoveryService.h"
#include "FakeAgentTool.h"
#include "OrvTest.h"
#include "Platform/fake/FakeApplicationLauncher.h"
#include "Platform/fake/FakeClipboard.h"
#include "StoreFiles.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <functional>

using namespace Qt::StringLiterals;
using Orv::Agent;
using Orv::AgentProvider;
using Orv::AnyCommandArgument;
using Orv::CommandID;
using Orv::FakeClipboard;
using Orv::Testing::FakeAgentTool;
using Orv::Testing::waitUntil;

namespace {

// The agents folder of the test's home.
QString agentsFolder() {
    // The home folder is read again at each call, so the path follows the private home that a test
    // environment has set up. Call it while that environment lives.
    return QDir::homePath() + u"/.claude/agents"_s;
}

// False when either the folder or the file cannot be made; an existing folder is fine, so several
// definitions can be written one after another.
bool writeDefinition(const QString& fileName, const QByteArray& text) {
    return QDir().mkpath(agentsFolder()) &&
           Orv::Testing::writeFileBytes(agentsFolder() + u'/' + fileName, text);
}

// Keeps the order of the list, so comparing the ids also checks how the agents were sorted.
QStringList idsOf(const QList<Agent>& agents) {
    QStringList ids;
    for (const Agent& agent : agents)
        ids << agent.id;
    return ids;
}

// The agent mode installed as the launch installs it, in a private home with
// the fake `claude`, its provider given a search model of its own. The
// registries go before the index, the reaper and the services their
// commands hold.
struct InstalledAgentMode {
    // Members are made from top to bottom and destroyed from bottom to top. The private home comes
    // first, because installing the agents below already reads and writes files in it.
    Orv::Testing::StoreTestEnvironment environment;
    FakeAgentTool claude{"ORV_CLAUDE_PATH"};
    // Declared above the provider and the registries, so it still exists when they let go of their
    // tools.
    Orv::ProcessReaper reaper;
    // Runs the real installation: it writes Orv's own definition into the private home and
    // discovers the agents there. It needs the environment above it.
    Orv::AgentServices agents = Orv::installAgents();
    FakeClipboard clipboard;
    Orv::FakeApplicationLauncher launcher;
    Orv::Testing::SearchServices services;
    // The provider and its commands work on the clipboard, launcher, clock and reaper declared
    // above, which is why a check can read back from those fakes what a command did.
    std::shared_ptr<AgentProvider> provider =
        Orv::installAgentMode(services.contributions, services.commands, agents,
                              Orv::AgentModeServices{clipboard, launcher, services.clock, reaper});
    // Built from the same registries the installation has just filled; the constructor body then
    // hands it to the provider, as entering a mode and sending prompts go through both.
    std::unique_ptr<Orv::SearchModel> model = std::make_unique<Orv::SearchModel>(
        services.contributions, services.commands, services.usage, services.aliases,
        services.settings, services.clock);

    InstalledAgentMode() {
        // Set before a test can enter a mode, since entering the Claude mode starts the tool and
        // the script must be in place by then.
        claude.setScript("wait-eof\n");
        provider->setSearchModel(model.get());
    }
    // The body runs before any member is destroyed, so the wait for the reaper happens while the
    // fake tool and the home are still there. The runner is dropped first, then the model, the
    // same order as in AgentModeHarness.
    ~InstalledAgentMode() {
        provider->setRunner(nullptr);
        model.reset();
        waitUntil([&] { return reaper.count() == 0; });
    }

    // Enters the Claude hot key's mode; its tool is started.
    void enterClaudeMode() {
        // The model only posts the mode entry to its owner. Without settling afterwards the
        // provider would not have heard of it, and there would be no active tab yet.
        model->enterMode(Orv::claudeLauncherMode(*provider));
        Orv::Testing::AgentModeHarness::settle();
    }
    // Blocks until the command's coroutine has finished, so a check that follows sees its direct
    // effects. What a separate tool process does with them may still come later.
    void run(const CommandID& id, std::optional<AnyCommandArgument> argument) {
        QCoro::waitFor(services.commands.perform({id, std::move(argument)}));
    }
    // Needs an active tab: call it only after enterClaudeMode(), as nothing here checks the
    // pointer.
    Orv::AgentSession& session() const { return *provider->activeTab()->session(); }
};

// One command run by id: with or without the Claude mode entered first, then
// what must hold afterwards (checked with QVERIFY/QCOMPARE inside).
struct CommandCase {
    // When false, the command meets a provider that has neither a tab nor a runner.
    bool inClaudeMode;
    CommandID id;
    // Called after the mode has been entered, so an argument could be built from the live fixture.
    std::function<std::optional<AnyCommandArgument>(InstalledAgentMode&)> argument;
    // `runnerBefore` is guarded: a replaced runner is deleted, and its
    // successor may be made at the same address.
    std::function<void(InstalledAgentMode&, const QPointer<Orv::AgentRunner>& runnerBefore)> check;
};

// No argument at all, which is a different case from given(QString()), an argument that holds an
// empty string.
std::optional<AnyCommandArgument> none(InstalledAgentMode&) {
    return std::nullopt;
}

// The type T is part of the case: the command argument keeps it, so given(u"opus"_s) and
// given(AgentModelSelectionInvocation{u"opus"_s}) name the same model but reach the command as
// different types. The value is captured by copy, since the function runs long after this call
// returns.
template <typename T>
std::function<std::optional<AnyCommandArgument>(InstalledAgentMode&)> given(T value) {
    return [value](InstalledAgentMode&) { return AnyCommandArgument(value); };
}

// Builds the whole table anew at each call. The data function and the test both call it and agree
// on a case by its position, so the order must not depend on anything that changes between calls.
QList<std::pair<const char*, CommandCase>> commandCases() {
    using Mode = InstalledAgentMode;
    return {
        {"send an empty prompt",
         {true, "orv.agent.sendPrompt", given(QString()),
          [](Mode& mode, const QPointer<Orv::AgentRunner>&) {
              // An empty prompt is dropped before a run is made.
              QVERIFY(mode.session().runs().isEmpty());
          }}},
        {"send spaces",
         {true, "orv.agent.sendPrompt", given(u"   "_s),
          [](Mode& mode, const QPointer<Orv::AgentRunner>&) {
              // Only a truly empty prompt is refused. Three spaces make one run, and they are kept
              // as typed, without trimming.
              QCOMPARE(mode.session().runs().size(), 1);
              QCOMPARE(mode.session().runs().constFirst()->userPrompt(), u"   "_s);
              // The tool is another process, so its record of the prompt turns up some time after
              // the command has returned; poll for it before comparing.
              QVERIFY(waitUntil([&] { return !mode.claude.claudePrompts(1).isEmpty(); }));
              QCOMPARE(mode.claude.claudePrompts(1), QStringList{u"   "_s});
          }}},
        {"send a prompt given as a URL",
         {true, "orv.agent.sendPrompt", given(QUrl(u"hello"_s)),
          [](Mode& mode, const QPointer<Orv::AgentRunner>&) {
              // The text "hello" would be a fine prompt, but it comes as a QUrl. The command takes
              // strings and does not convert.
              QVERIFY(mode.session().runs().isEmpty());
          }}},
        {"set the model from a plain string",
         {true, "orv.agent.setModel", given(u"opus"_s),
          [](Mode& mode, const QPointer<Orv::AgentRunner>& before) {
              // A bare string is not a model selection, so the session stays on the haiku model it
              // started with.
              QCOMPARE(mode.session().selectedModelID(), u"haiku"_s);
              // Proves two things: there was a runner before the command, and it has not been
              // deleted since. Without this the next comparison could pass with two null pointers.
              QVERIFY(before);
              QCOMPARE(mode.provider->runner(), before.data());
          }}},
        {"set the model from a selection",
         {true, "orv.agent.setModel", given(Orv::AgentModelSelectionInvocation{u"opus"_s}),
          [](Mode& mode, const QPointer<Orv::AgentRunner>& before) {
              QCOMPARE(mode.session().selectedModelID(), u"opus"_s);
              QVERIFY(mode.provider->runner());
              // A null `before` means the old runner has been deleted, which already proves the
              // change. If it is still alive, the provider must hold a different one.
              QVERIFY(!before || mode.provider->runner() != before.data());
          }}},
        {"close with no active tab",
         {false, "orv.agent.closeActiveTab", none,
          [](Mode& mode, const QPointer<Orv::AgentRunner>&) {
              // Closing nothing must not create a tab or a runner on the way.
              QVERIFY(mode.provider->tabs().isEmpty());
              QVERIFY(!mode.provider->runner());
          }}},
        {"copy a conversation without turns",
         {true, "orv.agent.copyTranscript", none,
          [](Mode& mode, const QPointer<Orv::AgentRunner>&) {
              // With no turns the transcript is just its heading, "# Claude — " and the session's
              // id in lower case without braces.
              const QString header =
                  u"# "_s + mode.session().agent().displayName + u" — "_s +
                  mode.session().claudeSessionUUID().toString(QUuid::WithoutBraces).toLower();
              // The list of calls is compared in order: the clipboard is cleared once, then the
              // text is set once.
              QCOMPARE(
                  mode.clipboard.calls(),
                  (QList<FakeClipboard::Call>{{FakeClipboard::Call::Kind::Clear, {}, {}},
                                              {FakeClipboard::Call::Kind::SetText, header, {}}}));
          }}},
        {"copy with no active tab",
         {false, "orv.agent.copyTranscript", none,
          [](Mode& mode, const QPointer<Orv::AgentRunner>&) {
              // Not even the clearing happens, so the user's clipboard survives.
              QVERIFY(mode.clipboard.calls().isEmpty());
          }}},
        {"open a session named by a string",
         {true, "orv.agent.openSession", given(Orv::Testing::sessionID(7).toString()),
          [](Mode& mode, const QPointer<Orv::AgentRunner>&) {
              // The string holds a well-formed id, yet the command wants a QUuid. The one tab is
              // the one that entering the mode opened, and no session is left waiting to be
              // opened.
              QCOMPARE(mode.provider->tabs().size(), 1);
              QVERIFY(!mode.provider->pendingOpenSessionUUID());
          }}},
        {"delete a session named by a string",
         {true, "orv.agent.deleteSession", given(QString()),
          [](Mode& mode, const QPointer<Orv::AgentRunner>& before) {
              // A string in place of a QUuid must leave the current conversation alone: same tab
              // count, same living runner.
              QCOMPARE(mode.provider->tabs().size(), 1);
              QVERIFY(before);
              QCOMPARE(mode.provider->runner(), before.data());
          }}},
        {"open a web address",
         {false, "orv.agent.openFile", given(QUrl(u"https://example.com/agent.md"_s)),
          [](Mode& mode, const QPointer<Orv::AgentRunner>&) {
              // Only local files go to the launcher; an https URL is ignored although its type is
              // right.
              QVERIFY(mode.launcher.openedFiles.isEmpty());
          }}},
        {"open a path given as a string",
         {false, "orv.agent.openFile", given(u"/tmp/agent.md"_s),
          [](Mode& mode, const QPointer<Orv::AgentRunner>&) {
              // The path would be valid, but a string is not taken for a URL.
              QVERIFY(mode.launcher.openedFiles.isEmpty());
          }}},
        {"open a file",
         {false, "orv.agent.openFile", given(QUrl::fromLocalFile(u"/tmp/my agent.md"_s)),
          [](Mode& mode, const QPointer<Orv::AgentRunner>&) {
              // The launcher gets a plain local path: the space in "my agent.md" arrives as a
              // space, not percent-encoded.
              QCOMPARE(mode.launcher.openedFiles, QStringList{u"/tmp/my agent.md"_s});
          }}},
    };
}

} // namespace

// Checks the installation from outside, through the registries, the provider and the fakes. The
// table-driven test makes a new InstalledAgentMode for each row, so no tab, runner or clipboard
// call carries over. The other tests set up their own home as well, and userDefinitions() wires
// the parts by hand because its files must exist before the agents are discovered.
class AgentModeInstallTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void commandsByID_data() {
        // The rows carry only a position in commandCases(), so CommandCase with its functions need
        // not be a type that Qt's test tables can store.
        QTest::addColumn<int>("index");
        const auto cases = commandCases();
        for (int index = 0; index < cases.size(); ++index)
            QTest::newRow(cases[index].first) << index;
    }
    void commandsByID() {
        QFETCH(int, index);
        // Copied out of the list, which is a temporary and gone at the end of this statement.
        const CommandCase command = commandCases().at(index).second;
        InstalledAgentMode mode;
        if (command.inClaudeMode) {
            mode.enterClaudeMode();
            // Stops here if the mode did not open a tab, before a check dereferences it through
            // session().
            QVERIFY(mode.provider->activeTab());
        }
        // Taken after entering the mode and before the command, so that a change of runner can
        // only be due to the command.
        const QPointer<Orv::AgentRunner> runnerBefore = mode.provider->runner();
        mode.run(command.id, command.argument(mode));
        // A failing QVERIFY inside the check returns from that function only. This is the last
        // step, so nothing runs on after a failure.
        command.check(mode, runnerBefore);
    }

    // The chat viewer is handed the active tab's conversation in the
    // launcher's folder, a ready hand-off unchanged, and nothing without a
    // tab.
    void chatViewerHandoff() {
        InstalledAgentMode mode;
        // The size tells how often the viewer was opened, and an empty optional tells that it was
        // opened with no conversation.
        QList<std::optional<Orv::ChatViewerHandoff>> opened;
        // installAgentMode() is not given a way to open a viewer, so this command is made and
        // registered here, with a function that just records.
        auto command = std::make_shared<Orv::OpenChatViewerCommand>(
            mode.provider,
            [&](std::optional<Orv::ChatViewerHandoff> handoff) { opened.append(handoff); });
        mode.services.commands.registerCommand(command);
        QCOMPARE(command->title(), u"Open Chat Viewer"_s);

        mode.run("orv.agent.openChatViewer", std::nullopt);
        // Without a tab the viewer still opens, once, with nothing in it.
        QCOMPARE(opened, (QList<std::optional<Orv::ChatViewerHandoff>>{std::nullopt}));

        mode.enterClaudeMode();
        mode.run("orv.agent.openChatViewer", std::nullopt);
        const Orv::ChatViewerHandoff fromTab{mode.session().claudeSessionUUID(),
                                             Orv::Testing::launcherFolder()};
        // Checked first, so that at(1) below cannot reach past the end.
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(1), std::optional(fromTab));

        // Both the id and the folder differ from the active tab's, so the comparison shows that a
        // given hand-off wins over the tab that is still open.
        const Orv::ChatViewerHandoff ready{Orv::Testing::sessionID(3),
                                           Orv::WorkspaceCWD{QUrl::fromLocalFile(u"/srv/work"_s)}};
        mode.run("orv.agent.openChatViewer", AnyCommandArgument(ready));
        QCOMPARE(opened.size(), 3);
        QCOMPARE(opened.at(2), std::optional(ready));
    }

    // An empty agents folder: Orv's own agent is written there and found, and
    // offered beside Codex and Grok, by name.
    void installInAnEmptyHome() {
        InstalledAgentMode mode;
        QVERIFY(QFile::exists(agentsFolder() + u"/orv-claude.md"_s));
        QCOMPARE(
            idsOf(mode.provider->agents()),
            (QStringList{u"orv.agent.orv-claude"_s, u"orv.agent.codex"_s, u"orv.agent.grok"_s}));
        QCOMPARE(mode.provider->agent(u"orv-claude"_s)->definitionURL,
                 std::optional(QUrl::fromLocalFile(agentsFolder() + u"/orv-claude.md"_s)));
        QCOMPARE(Orv::claudeLauncherMode(*mode.provider).id, u"orv.agent.orv-claude"_s);

        // The registries: the provider, the twelve commands and the renderers.
        QCOMPARE(mode.services.contributions.providers().size(), 1);
        // The same object, not an equal one; the cast brings both sides to one pointer type.
        QCOMPARE(mode.services.contributions.providers().constFirst().get(),
                 static_cast<Orv::SearchProvider*>(mode.provider.get()));
        const QList<std::pair<CommandID, QString>> commands{
            {"orv.agent.sendPrompt", u"Send Prompt"_s},
            {"orv.agent.setModel", u"Set Model"_s},
            {"orv.agent.toggleHistory", u"Toggle History"_s},
            {"orv.agent.newSession", u"New Session"_s},
            {"orv.agent.nextTab", u"Next Tab"_s},
            {"orv.agent.previousTab", u"Previous Tab"_s},
            {"orv.agent.closeActiveTab", u"Close Active Tab"_s},
            {"orv.agent.openSession", u"Open Session"_s},
            {"orv.agent.loadMoreHistory", u"Load More History"_s},
            {"orv.agent.copyTranscript", u"Copy Transcript"_s},
            {"orv.agent.deleteSession", u"Delete Session"_s},
            {"orv.agent.openFile", u"Open File"_s},
        };
        QStringList listed;
        for (const auto& command : mode.services.commands.listedCommands())
            listed << command->id().value;
        // One fewer than the table, because "orv.agent.setModel" is registered but kept out of the
        // command list. It is still found by id in the loop below.
        QCOMPARE(listed.size(), commands.size() - 1);
        for (const auto& [id, title] : commands) {
            const auto command = mode.services.commands.command(id);
            // Names the missing id and stops before the null command is used.
            QVERIFY2(command, qPrintable(id.value));
            QCOMPARE(command->title(), title);
            QCOMPARE(command->showsInCommandList(), id.value != u"orv.agent.setModel");
            QCOMPARE(command->subtitle(), std::nullopt);
        }
        const auto& renderers = mode.services.contributions.renderers();
        // The count catches a renderer registered beyond the three looked up below.
        QCOMPARE(renderers.size(), 3);
        QCOMPARE(renderers.value(u"agentTimeline"_s),
                 QUrl(u"qrc:/qt/qml/Orv/AgentMode/AgentTimelineView.qml"_s));
        QCOMPARE(renderers.value(u"agentModeEntry"_s),
                 QUrl(u"qrc:/qt/qml/Orv/ViewKit/ModeEntryRow.qml"_s));
        QCOMPARE(renderers.value(u"agentSessionRow"_s),
                 QUrl(u"qrc:/qt/qml/Orv/AgentMode/AgentSessionRow.qml"_s));
        // The chrome of every mode the provider owns, the lists' too.
        Orv::ModeChrome* chrome = &mode.provider->chrome();
        for (const Orv::LauncherMode& owned :
             {Orv::claudeLauncherMode(*mode.provider), mode.provider->agentsListMode(),
              mode.provider->agentsHistoryMode()})
            QCOMPARE(mode.services.contributions.modeChrome(owned), chrome);
        // The identifier automation finds the prompt by.
        QCOMPARE(chrome->promptName(), u"orv.agentInput"_s);
    }

    // A user's definitions join in name order; one named "codex" takes the
    // built-in Codex's place (one Codex mode, the user's), and with Orv's own
    // definition gone the Claude hot key opens the Agents list.
    void userDefinitions() {
        Orv::Testing::StoreTestEnvironment environment;
        // Both files must be there before installAgents(), which discovers the agents as it runs.
        QVERIFY(writeDefinition(u"codex.md"_s, "---\nname: codex\ndescription: Mine\n---\n"));
        QVERIFY(writeDefinition(u"aide.md"_s, "---\nname: aide\n---\n"));
        Orv::AgentServices services = Orv::installAgents();
        // Four entries, not five: the user's codex.md and the built-in Codex share one id and end
        // up as one agent. The order is not that of the ids, as "codex" would then come before
        // "orv-claude".
        QCOMPARE(idsOf(Orv::launcherAgents(services.agents)),
                 (QStringList{u"orv.agent.aide"_s, u"orv.agent.orv-claude"_s, u"orv.agent.codex"_s,
                              u"orv.agent.grok"_s}));
        const Agent codex = Orv::launcherAgents(services.agents).at(2);
        // The runtime and the description tell the two apart: the survivor is a Claude agent
        // described as "Mine".
        QCOMPARE(codex.runtime, Agent::Runtime::Claude);
        QCOMPARE(codex.description, std::optional(u"Mine"_s));

        // Later ones replace earlier ones in place; equal names keep their order.
        Agent second = Orv::Testing::claudeAgent(u"twin"_s, u"Twin"_s, u"twin"_s);
        Agent first = Orv::Testing::claudeAgent(u"twin-a"_s, u"Twin"_s, u"twina"_s);
        Agent replaced = second;
        replaced.description = u"Replaced"_s;
        // `replaced` has the id of `second` and takes its place, leaving twin-a before twin. Both
        // show the name "Twin", so a stable sort keeps that order. Sorting by id would turn it
        // round, since "orv.agent.twin" comes before "orv.agent.twin-a".
        const QList<Agent> merged = Orv::launcherAgents({first, second, replaced});
        QCOMPARE(idsOf(merged), (QStringList{u"orv.agent.codex"_s, u"orv.agent.grok"_s,
                                             u"orv.agent.twin-a"_s, u"orv.agent.twin"_s}));
        QCOMPARE(merged.at(3).description, std::optional(u"Replaced"_s));

        // Declared before the provider, so these outlive it.
        FakeClipboard clipboard;
        Orv::FakeApplicationLauncher launcher;
        Orv::ProcessReaper reaper;
        Orv::Testing::SearchServices registries;
        // Must follow installAgents(), which writes this file. Discovery alone is then run again,
        // so that `services` holds the agents without Orv's own.
        QVERIFY(QFile::remove(agentsFolder() + u"/orv-claude.md"_s));
        services.agents = Orv::AgentDiscoveryService::discoverAgents();
        const auto provider = Orv::installAgentMode(
            registries.contributions, registries.commands, services,
            Orv::AgentModeServices{clipboard, launcher, registries.clock, reaper});
        // There is no "orv-claude" left to open, so the hot key's mode is the list, compared by
        // id.
        QCOMPARE(Orv::claudeLauncherMode(*provider).id, provider->agentsListMode().id);
    }
};

// The class is declared in this source file, so the moc output has to be included after it.
ORV_TEST_MAIN(AgentModeInstallTest)
#include "tst_AgentModeInstall.moc"
