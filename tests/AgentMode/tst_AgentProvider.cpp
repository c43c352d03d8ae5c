// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/AgentModes.h"
#include "AgentMode/Results/ActiveSessionResult.h"
#include "AgentMode/Results/AgentListEntryResult.h"
#include "AgentMode/Results/AgentListItemResult.h"
#include "AgentMode/Results/SessionHistoryResult.h"
#include "AgentModeFixture.h"
#include "Core/Search/ModeEntryResult.h"
#include "OrvTest.h"
#include "SearchFakes.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using Orv::ActiveSessionResult;
using Orv::Agent;
using Orv::AgentProvider;
using Orv::AgentSession;
using Orv::ConversationTab;
using Orv::LauncherKeyBinding;
using Orv::LauncherMode;
using Orv::ResultIcon;
using Orv::SearchResultList;
using Orv::Testing::AgentProviderFixture;
using Orv::Testing::claudeAgent;
using Orv::Testing::idsOf;
using Orv::Testing::SearchHarness;
using ViewState = Orv::AgentProvider::ViewState;

namespace {

// A tab over a new conversation with `agent`, for the provider to take over.
ConversationTab* newTab(const Agent& agent, Orv::Clock& clock) {
    // The tab comes back without a parent, so somebody has to take charge of it: setTabs makes the
    // provider its parent, and a test that never hands it over must delete it, as dispatch does
    // for its "none" rows.
    return new ConversationTab(std::make_unique<AgentSession>(agent, clock));
}

// A runner that does nothing; the provider only holds it here.
class IdleRunner : public Orv::AgentRunner {
public:
    std::optional<Orv::RunnerError> start() override { return std::nullopt; }
    void send(const QString&) override {}
    void stop() override {}
};

// Gives the keys, the command and the toast with a space between them, so the copy binding reads
// "Ctrl+Shift+C orv.agent.copyTranscript Transcript copied". A binding without a toast ends in
// "-". PortableText keeps the key names the same on each platform and in each language, which the
// literal strings in agentModes rely on.
QString describe(const LauncherKeyBinding& binding) {
    return QKeySequence(QKeyCombination(binding.modifiers, binding.key))
               .toString(QKeySequence::PortableText) +
           u' ' + binding.commandID.value + u' ' + binding.confirmationToast.value_or(u"-"_s);
}

// Which of the provider's kinds of row `result` is, by its type.
QString rowRole(const Orv::SearchResult& result) {
    // The first cast that succeeds wins, so if one of these types ever derived from another, the
    // derived one would have to be tried first.
    if (dynamic_cast<const Orv::ModeEntryResult*>(&result))
        return u"mode entry"_s;
    if (dynamic_cast<const Orv::SessionHistoryResult*>(&result))
        return u"history"_s;
    if (dynamic_cast<const ActiveSessionResult*>(&result))
        return u"active"_s;
    if (dynamic_cast<const Orv::AgentListItemResult*>(&result))
        return u"list item"_s;
    if (dynamic_cast<const Orv::AgentListEntryResult*>(&result))
        return u"list entry"_s;
    // An unexpected type still yields an entry, so such a row shows up as a mismatch in dispatch
    // instead of dropping out of the list.
    return u"other"_s;
}

} // namespace

// Tests that act on a provider build a fixture of their own, so tabs, view state and filters left
// by one test or data row never reach the next. Qt Test calls a slot named with "_data" first and
// then runs its partner once for each row of that table.
class AgentProviderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pins the state of a provider nobody has touched yet. Later tests build on it: the page size
    // of 20 is what notifications and pageResetsOnNewFilter count from.
    void identity() {
        AgentProviderFixture fixture;
        QCOMPARE(fixture.provider->id(), u"orv.agents"_s);
        QCOMPARE(fixture.provider->priority(), 60);
        QCOMPARE(fixture.provider->viewState(), ViewState::Timeline);
        QCOMPARE(fixture.provider->historyVisibleCount(), 20);
        QCOMPARE(fixture.provider->historyNeedle(), std::nullopt);
        QCOMPARE(fixture.provider->activeTab(), nullptr);
        QCOMPARE(fixture.provider->runner(), nullptr);
        // Compares addresses, not contents: the provider has to work on the fixture's own index,
        // since conversations a test stores there must turn up in its results.
        QCOMPARE(&fixture.provider->sessionIndex(), &fixture.index);
    }

    // Every agent mode: its agent's name and icon, the prompt placeholder,
    // the eight keys in their order, a multi-line field.
    void agentModes() {
        AgentProviderFixture fixture;
        const LauncherMode* mode = fixture.provider->modeForAgent(u"orv.agent.codex"_s);
        QVERIFY(mode);
        QCOMPARE(mode->id, u"orv.agent.codex"_s);
        QCOMPARE(mode->displayName, u"Codex"_s);
        QCOMPARE(mode->icon, ResultIcon::asset(u"AgentOpenAI"_s));
        QCOMPARE(mode->placeholder, u"Ask Codex…"_s);
        QCOMPARE(mode->ownerProviderID, u"orv.agents"_s);
        QVERIFY(mode->multilineInput);

        // The bindings are turned into text first, so one comparison checks keys, commands, toasts
        // and order together, and a failure prints readable strings.
        QStringList bindings;
        for (const LauncherKeyBinding& binding : mode->keyBindings)
            bindings.append(describe(binding));
        QCOMPARE(bindings, (QStringList{
                               u"Ctrl+K orv.agent.toggleHistory -"_s,
                               u"Ctrl+T orv.agent.newSession -"_s,
                               u"Ctrl+N orv.agent.newSession -"_s,
                               u"Ctrl+Tab orv.agent.nextTab -"_s,
                               u"Ctrl+Shift+Tab orv.agent.previousTab -"_s,
                               u"Ctrl+W orv.agent.closeActiveTab -"_s,
                               u"Ctrl+Shift+C orv.agent.copyTranscript Transcript copied"_s,
                               u"Ctrl+Shift+E orv.agent.openChatViewer -"_s,
                           }));
        // Only the Codex bindings are spelled out above; the other agents' modes have to equal
        // them.
        for (const Agent& agent : fixture.agents)
            QCOMPARE(fixture.provider->modeForAgent(agent.id)->keyBindings, mode->keyBindings);

        // The provider owns the agents list mode as well, yet that is not an agent mode: the
        // answer depends on an agent having the id, not on the owner.
        QVERIFY(fixture.provider->isAgentMode(u"orv.agent.grok"_s));
        QVERIFY(!fixture.provider->isAgentMode(u"orv.agents.list"_s));
        // An unknown id gives a null pointer, so callers must test it before use, as dispatch
        // does.
        QCOMPARE(fixture.provider->modeForAgent(u"orv.agent.none"_s), nullptr);
    }

    void listModes_data() {
        QTest::addColumn<LauncherMode>("mode");
        QTest::addColumn<QStringList>("fields");
        // This fixture dies when the function returns. The rows stay valid because the table
        // stores copies of the modes.
        const AgentProviderFixture fixture;
        QTest::newRow("agents") << fixture.provider->agentsListMode()
                                << QStringList{u"orv.agents.list"_s, u"Agents"_s,
                                               u"square.stack.3d.up.fill"_s, u"Filter agents…"_s};
        QTest::newRow("history") << fixture.provider->agentsHistoryMode()
                                 << QStringList{u"orv.agents.history"_s, u"History"_s,
                                                u"clock.arrow.circlepath"_s,
                                                u"Search conversations…"_s};
    }
    void listModes() {
        QFETCH(LauncherMode, mode);
        QFETCH(QStringList, fields);
        // The order here must match the "fields" lists in the table: id, display name, icon name,
        // placeholder.
        QCOMPARE((QStringList{mode.id, mode.displayName, mode.icon.name(), mode.placeholder}),
                 fields);
        QCOMPARE(mode.icon.kind(), ResultIcon::Kind::SystemSymbol);
        QCOMPARE(mode.ownerProviderID, u"orv.agents"_s);
        // Unlike the agent modes, the two list modes bring no keys of their own and keep a
        // single-line field.
        QVERIFY(mode.keyBindings.isEmpty());
        QVERIFY(!mode.multilineInput);
    }

    // A repeated id replaces the earlier agent and its mode where they stood.
    void repeatedIDKeepsFirstPlace() {
        // Both agents get the same id from the same first argument; the display name and the third
        // argument tell them apart.
        Agent first = claudeAgent(u"helper"_s, u"First"_s, u"helper"_s);
        Agent later = claudeAgent(u"helper"_s, u"Later"_s, u"later"_s);
        // Codex stands between the two so that the place can be seen: replacing in place gives
        // Later, Codex, while dropping the first and appending the last would give Codex, Later.
        AgentProviderFixture fixture({first, Agent::codex(), later});
        QStringList names;
        for (const Agent& agent : fixture.provider->agents())
            names.append(agent.displayName);
        QCOMPARE(names, (QStringList{u"Later"_s, u"Codex"_s}));
        QCOMPARE(fixture.provider->modeForAgent(first.id)->displayName, u"Later"_s);
        // Compares the whole agent, so the earlier one must be gone completely and not merged with
        // the later.
        QCOMPARE(*fixture.provider->agentForMode(first.id), later);
    }

    void agentByToolName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // An empty expected name stands for "no agent found"; the test turns an absent result into
        // the same empty string.
        QTest::newRow("unknown") << u"orv-nobody"_s << QString();
        QTest::newRow("built-in") << u"orv-codex"_s << u"Codex"_s;
        QTest::newRow("shared: the first") << u"shared"_s << u"Shared A"_s;
    }
    void agentByToolName() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        Agent a = claudeAgent(u"shared"_s, u"Shared A"_s, u"a"_s);
        Agent b = claudeAgent(u"shared"_s, u"Shared B"_s, u"b"_s);
        // The two agents must differ in id. With equal ids the second would replace the first, as
        // repeatedIDKeepsFirstPlace shows, and "shared" would find Shared B.
        b.id = u"orv.agent.other"_s;
        AgentProviderFixture fixture({Agent::codex(), a, b});
        const std::optional<Agent> found = fixture.provider->agent(name);
        QCOMPARE(found ? found->displayName : QString(), expected);
    }

    // Which writes notify: equal plain values are silent, the tabs, the
    // runner and the search model notify every write.
    void notifications() {
        AgentProviderFixture fixture;
        AgentProvider& provider = *fixture.provider;
        QSignalSpy pending(&provider, &AgentProvider::pendingOpenSessionUUIDChanged);
        QSignalSpy active(&provider, &AgentProvider::activeTabIDChanged);
        QSignalSpy count(&provider, &AgentProvider::historyVisibleCountChanged);
        QSignalSpy needle(&provider, &AgentProvider::historyNeedleChanged);
        QSignalSpy tabs(&provider, &AgentProvider::tabsChanged);
        QSignalSpy runner(&provider, &AgentProvider::runnerChanged);
        QSignalSpy model(&provider, &AgentProvider::searchModelChanged);

        const QUuid id = QUuid::createUuid();
        // Both rounds write the same values. For the four plain properties the first round is a
        // change and the second is not, which gives 1 signal; the tabs, the runner and the model
        // give 2, although they were already empty or null before the first round.
        for (int round = 0; round < 2; ++round) {
            provider.setPendingOpenSessionUUID(id);
            provider.setActiveTabID(id);
            // Must differ from the initial 20, or even the first write would be silent.
            provider.setHistoryVisibleCount(40);
            provider.setHistoryNeedle(u"x"_s);
            provider.setTabs({});
            provider.setRunner(nullptr);
            provider.setSearchModel(nullptr);
        }
        QCOMPARE(pending.size(), 1);
        QCOMPARE(active.size(), 1);
        QCOMPARE(count.size(), 1);
        QCOMPARE(needle.size(), 1);
        QCOMPARE(tabs.size(), 2);
        QCOMPARE(runner.size(), 2);
        QCOMPARE(model.size(), 2);

        // Going from a value to none counts as a change, so each spy moves from 1 to 2.
        provider.setPendingOpenSessionUUID(std::nullopt);
        provider.setHistoryNeedle(std::nullopt);
        QCOMPARE(pending.size(), 2);
        QCOMPARE(needle.size(), 2);

        provider.setRunner(std::make_unique<IdleRunner>());
        QVERIFY(provider.runner());
        QCOMPARE(runner.size(), 3);
    }

    // The model is held weakly: once it goes, nothing reaches it.
    void searchModelIsWeak() {
        AgentProviderFixture fixture;
        AgentProvider& provider = *fixture.provider;
        {
            // The inner block ends the harness, and its model with it, while the provider lives
            // on.
            SearchHarness harness;
            provider.setSearchModel(&harness.model);
            QCOMPARE(provider.searchModel(), &harness.model);
        }
        QCOMPARE(provider.searchModel(), nullptr);
        // Both calls run after the model has gone. They must neither touch it nor depend on it:
        // the page still grows from 20 to 40.
        provider.setViewState(ViewState::History);
        provider.loadMoreHistory();
        QCOMPARE(provider.historyVisibleCount(), 40);
    }

    // Tabs are the provider's; a dropped tab goes on a later turn.
    void tabsAreOwned() {
        AgentProviderFixture fixture;
        AgentProvider& provider = *fixture.provider;
        ConversationTab* kept = newTab(Agent::codex(), fixture.clock);
        // A QPointer turns null when its object is destroyed, which lets the test watch the
        // deletion without touching freed memory.
        QPointer<ConversationTab> dropped = newTab(Agent::codex(), fixture.clock);
        provider.setTabs({kept, dropped.data()});
        QCOMPARE(kept->parent(), &provider);
        // The tab about to be dropped is made the active one, so that removing it also shows what
        // happens to an active id that no longer names a tab.
        provider.setActiveTabID(dropped->id());
        QCOMPARE(provider.activeTab(), dropped.data());

        provider.setTabs({kept});
        QCOMPARE(provider.activeTab(), nullptr);
        // The tab is out of the list but still alive, so code further up the call stack that is
        // using it can finish.
        QVERIFY(dropped);
        // No event loop runs inside the test, so the deferred deletion has to be delivered by
        // hand; without this line the tab would still exist at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dropped);
        QCOMPARE(provider.tabs(), QList<ConversationTab*>{kept});
    }

    // Which builder answers: by the mode, the view state and the active tab.
    void dispatch_data() {
        // The "tab" column takes three words: "active" opens a Codex tab and makes it current,
        // "stale" opens it but sets an active id that no tab has, and "none" opens no tab.
        QTest::addColumn<QString>("modeID");
        QTest::addColumn<ViewState>("state");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QStringList>("types");

        const QStringList root{u"mode entry"_s, u"mode entry"_s};
        const QStringList history{u"history"_s};
        QTest::newRow("root") << QString() << ViewState::Timeline << u"active"_s << u"c"_s << root;
        // Without a mode the view state plays no part: the rows are the same as in the Timeline
        // row above.
        QTest::newRow("root in the history view")
            << QString() << ViewState::History << u"none"_s << u"c"_s << root;
        QTest::newRow("agent, conversation") << u"orv.agent.codex"_s << ViewState::Timeline
                                             << u"active"_s << u"c"_s << QStringList{u"active"_s};
        QTest::newRow("agent, conversation, no tabs")
            << u"orv.agent.codex"_s << ViewState::Timeline << u"none"_s << u"c"_s << QStringList{};
        QTest::newRow("agent, conversation, active id names no tab")
            << u"orv.agent.codex"_s << ViewState::Timeline << u"stale"_s << u"c"_s << QStringList{};
        QTest::newRow("agent, history: the text filters")
            << u"orv.agent.codex"_s << ViewState::History << u"active"_s << u"refactor"_s
            << history;
        // The two stored conversations belong to Codex and to the fixture's first agent, so Grok's
        // history is empty even with no filter text.
        QTest::newRow("agent, history, other agent") << u"orv.agent.grok"_s << ViewState::History
                                                     << u"active"_s << QString() << QStringList{};
        // The mode decides before the view state does, so the History state has no effect here.
        // The text "od" occurs inside "Codex".
        QTest::newRow("agents list") << u"orv.agents.list"_s << ViewState::History << u"active"_s
                                     << u"od"_s << QStringList{u"list item"_s};
        // This mode lists the conversations of all agents, so both stored ones appear, although
        // the view state is Timeline.
        QTest::newRow("history") << u"orv.agents.history"_s << ViewState::Timeline << u"active"_s
                                 << QString() << QStringList{u"history"_s, u"history"_s};
        QTest::newRow("another mode of the provider: the root")
            << u"orv.agents.elsewhere"_s << ViewState::History << u"active"_s << u"agents"_s
            << QStringList{u"list entry"_s};
    }
    void dispatch() {
        QFETCH(QString, modeID);
        QFETCH(ViewState, state);
        QFETCH(QString, tab);
        QFETCH(QString, raw);
        QFETCH(QStringList, types);

        AgentProviderFixture fixture;
        AgentProvider& provider = *fixture.provider;
        // One conversation for each of two agents, so that an agent's own history (one row) can be
        // told from the shared one (two rows).
        fixture.store(1, Agent::codex(), u"Refactor the parser"_s);
        fixture.store(2, fixture.agents.first(), u"Explain this"_s);
        ConversationTab* codexTab = newTab(Agent::codex(), fixture.clock);
        if (tab != u"none") {
            provider.setTabs({codexTab});
            provider.setActiveTabID(tab == u"active" ? codexTab->id() : QUuid::createUuid());
        } else {
            // The provider never took this tab over, so the test has to free it.
            delete codexTab;
        }
        provider.setViewState(state);

        std::optional<LauncherMode> mode;
        // An empty id leaves the mode unset, which is how the table asks for the root search.
        if (!modeID.isEmpty()) {
            const LauncherMode* agentMode = provider.modeForAgent(modeID);
            // Ids that belong to no agent, such as "orv.agents.list", get a stand-alone mode that
            // names the provider as its owner, so the provider has to tell them apart by id.
            mode = agentMode ? *agentMode : Orv::Testing::modeOwnedBy(u"orv.agents"_s, modeID);
        }
        const SearchResultList results = fixture.search(raw, mode);
        QStringList roles;
        for (const auto& result : results)
            roles.append(rowRole(*result));
        QCOMPARE(roles, types);
        if (types == QStringList{u"active"_s}) {
            // The cast cannot give null here: the comparison above returns from the test unless
            // the single row is an ActiveSessionResult.
            const auto* active = dynamic_cast<const ActiveSessionResult*>(results.first().get());
            QCOMPARE(active->session(), provider.activeTab()->session());
        }
    }

    // A builder run with a new filter shows the first page again; the same
    // filter keeps the page that was loaded.
    void pageResetsOnNewFilter() {
        AgentProviderFixture fixture;
        AgentProvider& provider = *fixture.provider;
        const LauncherMode history = provider.agentsHistoryMode();
        QSignalSpy count(&provider, &AgentProvider::historyVisibleCountChanged);

        fixture.search(u"a"_s, history);
        QCOMPARE(provider.historyNeedle(), u"a"_s);
        QCOMPARE(count.size(), 0); // already 20: not written
        provider.loadMoreHistory();
        // " A " differs from "a" only in case and outer spaces, so it counts as the same filter
        // and the loaded page of 40 stays.
        fixture.search(u" A "_s, history);
        QCOMPARE(provider.historyVisibleCount(), 40);
        fixture.search(u"ab"_s, history);
        QCOMPARE(provider.historyVisibleCount(), 20);
        // Grows the page to 40 again, so that the next reset can be seen. Only the last filter is
        // remembered: "a" was used before, but after "ab" it is new and brings the page back to
        // 20.
        provider.loadMoreHistory();
        fixture.search(u"a"_s, history);
        QCOMPARE(provider.historyVisibleCount(), 20);
        QCOMPARE(provider.historyNeedle(), u"a"_s);
    }
};

ORV_TEST_MAIN(AgentProviderTest)
#include "tst_AgentProvider.moc"
