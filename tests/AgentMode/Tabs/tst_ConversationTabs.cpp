// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/AgentProvider.h"
#include "AgentModeFixture.h"
#include "FakeAgentTool.h"
#include "OrvTest.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using Orv::Agent;
using Orv::AgentProvider;
using Orv::AgentSession;
using Orv::ConversationTab;
using Orv::SessionIndex;
using Orv::Testing::AgentModeHarness;
using Orv::Testing::argumentAfter;
using Orv::Testing::claudeAgent;
using Orv::Testing::FakeAgentTool;
using Orv::Testing::sessionID;
using Orv::Testing::waitUntil;
using ViewState = AgentProvider::ViewState;

namespace {

// The ids of the tabs, left to right.
QList<QUuid> tabIDs(const AgentProvider& provider) {
    // Ids rather than tab pointers, so a list taken before an operation can still be compared
    // after tabs have been closed or replaced.
    QList<QUuid> ids;
    for (const ConversationTab* tab : provider.tabs())
        ids.append(tab->id());
    return ids;
}

// Gives the session's id in the text form the index uses for its entries, so a test can look up a
// stored session by its number.
QString key(int number) {
    return SessionIndex::sessionKey(sessionID(number));
}

} // namespace

// Qt Test runs each private slot, once per row where a slot of the same name ending in _data
// exists. The tests share no state: each builds its own harness. Where a fake tool is used, it is
// declared before the harness, so it exists before the provider and is destroyed after it.
class ConversationTabsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The label: the first line of the first prompt that is not blank.
    void titles_data() {
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<QString>("title");
        QTest::newRow("no prompt") << QStringList() << u"New chat"_s;
        QTest::newRow("spaces around")
            << QStringList{u"  fix the build \t"_s} << u"fix the build"_s;
        // Empty lines are skipped, but a line of spaces still counts as the first line. Trimmed,
        // it leaves nothing, so the default title stays although "then text" follows. Compare the
        // next row, where the leading line is really empty.
        QTest::newRow("a line of spaces first")
            << QStringList{u"   \nthen text"_s} << u"New chat"_s;
        // The leading CR LF gives no title, and the CR after "first" must not end up in the label.
        QTest::newRow("CR LF") << QStringList{u"\r\nfirst\r\nsecond"_s} << u"first"_s;
        // The label must break at Unicode separators too, not just at CR and LF: U+2028 here, form
        // feed and U+0085 in the next row.
        QTest::newRow("line separator") << QStringList{u"one\u2028two"_s} << u"one"_s;
        QTest::newRow("next line and form feed") << QStringList{u"\fa\u0085b"_s} << u"a"_s;
        // The first two prompts yield no label, so the title is still open when the third one
        // arrives and takes "real one" from it.
        QTest::newRow("blank prompts are passed over")
            << QStringList{u""_s, u" \n "_s, u"real one\nmore"_s} << u"real one"_s;
        QTest::newRow("only the first prompt counts")
            << QStringList{u"first"_s, u"second"_s} << u"first"_s;
    }

    void titles() {
        QFETCH(QStringList, prompts);
        QFETCH(QString, title);
        Orv::FakeClock clock;
        // The tab takes ownership of the session, so from here on the test reaches it through
        // tab.session(). There is no provider or runner, so the runs exist in the session alone.
        ConversationTab tab(std::make_unique<AgentSession>(claudeAgent(), clock));
        QSignalSpy changed(&tab, &ConversationTab::titleChanged);
        QCOMPARE(tab.title(), u"New chat"_s);
        for (const QString& prompt : prompts)
            tab.session()->beginRun(prompt);
        QCOMPARE(tab.title(), title);
        // One signal even for rows with several prompts: once a label is found, later prompts
        // don't touch it. Rows that keep the default title must not signal at all.
        QCOMPARE(changed.size(), title == u"New chat"_s ? 0 : 1);
        // Blankness depends on runs, not on the title: the row with a line of spaces keeps "New
        // chat" but has a run, so its tab isn't blank.
        QCOMPARE(tab.isBlank(), prompts.isEmpty());
    }

    // Drafts and carets notify a change only; a blank tab has no run and
    // a blank draft.
    void draftFields() {
        Orv::FakeClock clock;
        ConversationTab tab(std::make_unique<AgentSession>(claudeAgent(), clock));
        QSignalSpy drafts(&tab, &ConversationTab::inputDraftChanged);
        QSignalSpy carets(&tab, &ConversationTab::caretLocationChanged);
        // Differs from the initial empty draft, so it signals once, yet whitespace alone still
        // leaves the tab blank.
        tab.setInputDraft(u" \n "_s);
        tab.setInputDraft(u" \n "_s);
        // The caret starts at 0, so this is no change. Of the three calls just the first move to 2
        // signals.
        tab.setCaretLocation(0);
        tab.setCaretLocation(2);
        tab.setCaretLocation(2);
        QCOMPARE(drafts.size(), 1);
        QCOMPARE(carets.size(), 1);
        QVERIFY(tab.isBlank());
        tab.setInputDraft(u"x"_s);
        QVERIFY(!tab.isBlank());
        // Clears the draft first, so the run alone has to make the tab not blank. Even a run with
        // an empty prompt does.
        tab.setInputDraft(QString());
        tab.session()->beginRun(QString());
        QVERIFY(!tab.isBlank());
    }

    // Close and cycle over tabs of a Codex mode (its runner starts no tool
    // before a prompt). The active tab after each, by its index before.
    void closeAndCycle_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("operation");
        // An index into the tabs before the operation. -1 stands for an id no tab has; the next
        // and previous rows ignore it.
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("activeAfter"); // -1: a fresh tab
        QTest::addColumn<int>("countAfter");
        // Closing the active tab passes the focus to its right neighbour: of tabs 0, 1, 2, closing
        // 1 activates 2. In the next row there is no right neighbour, so the left one takes over.
        QTest::newRow("close the active middle") << 3 << 1 << u"close"_s << 1 << 2 << 2;
        QTest::newRow("close the active last") << 3 << 2 << u"close"_s << 2 << 1 << 2;
        // The active tab is followed by id: old tab 1 stays active although it moves to position
        // 0.
        QTest::newRow("close an inactive one") << 3 << 1 << u"close"_s << 0 << 1 << 2;
        // The mode is never left without a tab here: the last one closed is replaced, so the count
        // stays 1.
        QTest::newRow("close the only one") << 1 << 0 << u"close"_s << 0 << -1 << 1;
        QTest::newRow("close an unknown one") << 2 << 0 << u"close"_s << -1 << 0 << 2;
        // Cycling wraps around at both ends: with three tabs, one step right of 2 is 0, and one
        // step left of 0 is 2.
        QTest::newRow("next from the last") << 3 << 2 << u"next"_s << 0 << 0 << 3;
        QTest::newRow("previous from the first") << 3 << 0 << u"previous"_s << 0 << 2 << 3;
        QTest::newRow("next with one") << 1 << 0 << u"next"_s << 0 << 0 << 1;
        QTest::newRow("previous with one") << 1 << 0 << u"previous"_s << 0 << 0 << 1;
        QTest::newRow("select the active one") << 3 << 1 << u"select"_s << 1 << 1 << 3;
        QTest::newRow("select another") << 3 << 1 << u"select"_s << 2 << 2 << 3;
    }

    void closeAndCycle() {
        QFETCH(int, count);
        QFETCH(int, active);
        QFETCH(QString, operation);
        QFETCH(int, target);
        QFETCH(int, activeAfter);
        QFETCH(int, countAfter);
        FakeAgentTool codex("ORV_CODEX_PATH");
        AgentModeHarness harness;
        AgentProvider& provider = *harness.provider;
        harness.enter(Agent::codex());
        // Starts at 1 because entering the mode has already opened the first tab: a count of 3
        // needs two more.
        for (int tab = 1; tab < count; ++tab)
            provider.newSession();
        const QList<QUuid> before = tabIDs(provider);
        QCOMPARE(before.size(), count);
        // Sets the starting tab explicitly, whichever one the setup left active.
        provider.selectTab(before.at(active));
        QCOMPARE(provider.activeTabID(), before.at(active));
        // Read before the operation, since closing may take this session away with its tab.
        const QUuid sessionBefore = harness.active().session()->claudeSessionUUID();
        // The spies come after the setup, so the signals from opening and selecting tabs aren't
        // counted.
        QSignalSpy activeChanged(&provider, &AgentProvider::activeTabIDChanged);
        QSignalSpy runnerChanged(&provider, &AgentProvider::runnerChanged);

        // A random id matches no open tab, which makes it the unknown tab of the -1 row.
        const QUuid targetID = target < 0 ? QUuid::createUuid() : before.at(target);
        if (operation == u"close"_s)
            provider.closeTab(targetID);
        else if (operation == u"select"_s)
            provider.selectTab(targetID);
        else
            provider.cycleTab(operation == u"next"_s ? 1 : -1);

        QCOMPARE(provider.tabs().size(), countAfter);
        QVERIFY(provider.activeTab());
        if (activeAfter < 0) {
            // Reading the optional relies on the check above that there is an active tab. The
            // replacement must be a new tab with a new conversation of the same agent, not the old
            // one emptied.
            QVERIFY(!before.contains(*provider.activeTabID()));
            QCOMPARE(harness.active().session()->agent().id, Agent::codex().id);
            QVERIFY(harness.active().session()->claudeSessionUUID() != sessionBefore);
            QVERIFY(harness.active().session()->runs().isEmpty());
        } else {
            QCOMPARE(provider.activeTabID(), before.at(activeAfter));
        }
        // Only a real switch restarts the runner.
        const bool switched = provider.activeTabID() != before.at(active);
        // A fresh tab has a new id, so replacing the only tab counts as a switch as well.
        QCOMPARE(activeChanged.size(), switched ? 1 : 0);
        // Tests just whether the signal came, leaving open how often a switch may send it.
        QCOMPARE(runnerChanged.isEmpty(), !switched);
        QVERIFY(provider.runner());
    }

    // Mode entry: the pending conversation of this agent, else the latest
    // stored one, else a new one; the tool resumes a stored conversation
    // and creates a new one; the tab's empty draft replaces the field.
    void modeEntry_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("expected"); // the stored session; 0: a new one
        QTest::newRow("pending of this agent") << u"pending"_s << 1;
        // The pending session belongs to the helper, so entering the claude mode ignores it and
        // falls back to that agent's own latest, session 2.
        QTest::newRow("pending of another agent") << u"pending elsewhere"_s << 2;
        QTest::newRow("latest stored") << u"latest"_s << 2;
        QTest::newRow("latest, equal times keep the first") << u"equal"_s << 1;
        QTest::newRow("none, claude") << u"none"_s << 0;
        QTest::newRow("none, codex") << u"codex"_s << 0;
    }

    void modeEntry() {
        QFETCH(QString, situation);
        QFETCH(int, expected);
        const Agent helper = claudeAgent(u"helper"_s, u"Helper"_s, u"helper"_s);
        const bool isCodex = situation == u"codex"_s;
        // One fake at a time: each names its own records folder.
        FakeAgentTool claude(isCodex ? "ORV_CODEX_PATH" : "ORV_CLAUDE_PATH");
        // The helper has to be among the offered agents, or the pending session of another agent
        // couldn't be set up.
        AgentModeHarness harness({claudeAgent(), helper, Agent::codex(), Agent::grok()});
        // Must be in place before the mode is entered, because the entry itself starts the claude
        // tool.
        claude.setScript("wait-eof\nexit 0\n");
        AgentProvider& provider = *harness.provider;
        const Agent agent = isCodex ? Agent::codex() : claudeAgent();

        if (situation != u"none"_s && !isCodex) {
            // The larger the last number, the older the session: 30 against 5 makes session 2 the
            // latest. With 5 for both, the tie goes to session 1.
            harness.store(1, claudeAgent(), u"older"_s, situation == u"equal"_s ? 5 : 30);
            harness.store(2, claudeAgent(), u"newer"_s, 5);
        }
        if (situation == u"pending"_s) {
            // Session 1 is the older one, so finding it open shows that a pending conversation
            // outranks the latest.
            provider.setPendingOpenSessionUUID(sessionID(1));
        } else if (situation == u"pending elsewhere"_s) {
            // With 1 this is the newest session of all, so expecting session 2 also shows that the
            // search for the latest is limited to the entered agent.
            harness.store(3, helper, u"helper's"_s, 1);
            provider.setPendingOpenSessionUUID(sessionID(3));
        }
        // Text, view and token are set or noted before the entry so the checks below can see a
        // change: a leftover query or history view would fail them.
        harness.model->setQuery(u"typed before"_s);
        const int restores = provider.chrome().caretRestoreToken();
        provider.setViewState(ViewState::History);
        QSignalSpy tabsChanged(&provider, &AgentProvider::tabsChanged);

        harness.enter(agent);

        // The whole entry must be announced as one change of the tab list.
        QCOMPARE(tabsChanged.size(), 1);
        QCOMPARE(provider.tabs().size(), 1);
        QCOMPARE(provider.activeTabID(), provider.tabs().first()->id());
        // The pending id is used up by any entry, even when it belonged to another agent and
        // wasn't opened.
        QCOMPARE(provider.pendingOpenSessionUUID(), std::nullopt);
        QCOMPARE(provider.viewState(), ViewState::Timeline);
        AgentSession& session = *harness.active().session();
        QCOMPARE(session.agent().id, agent.id);
        QCOMPARE(harness.model->query(), QString());
        QCOMPARE(provider.chrome().caretRestoreLocation(), 0);
        // The location alone can't show a restore, since 0 may be the old value too. The token has
        // to change for the request to be noticed.
        QVERIFY(provider.chrome().caretRestoreToken() != restores);
        QVERIFY(provider.runner());
        const QString uuid = SessionIndex::sessionKey(session.claudeSessionUUID());
        if (expected > 0) {
            QCOMPARE(session.claudeSessionUUID(), sessionID(expected));
            QCOMPARE(session.runs().size(), 1);
            QCOMPARE(session.runs().first()->userPrompt(), expected == 1 ? u"older"_s : u"newer"_s);
            // The tool starts asynchronously, so its arguments can be read only once it has
            // recorded a run.
            QVERIFY(waitUntil([&] { return claude.hasRun(); }));
            QCOMPARE(argumentAfter(claude.arguments(), u"--resume"_s), uuid);
        } else {
            QVERIFY(session.runs().isEmpty());
            // Only a claude conversation is indexed, before any prompt.
            QCOMPARE(harness.index.entries().contains(uuid), !isCodex);
            if (!isCodex) {
                QCOMPARE(harness.index.entries().value(uuid).agentID, agent.id);
                QVERIFY(waitUntil([&] { return claude.hasRun(); }));
                QCOMPARE(argumentAfter(claude.arguments(), u"--session-id"_s), uuid);
            }
        }
        // Codex starts its tool with the first prompt, so a runner exists at this point without a
        // process.
        if (isCodex)
            QVERIFY(!claude.hasRun());

        provider.leaveAgentMode(harness.modeOf(agent));
        QVERIFY(provider.tabs().isEmpty());
        QCOMPARE(provider.activeTabID(), std::nullopt);
        QVERIFY(!provider.runner());
    }

    // Entering the Agents list leaves the mode in use as it is.
    void otherModesChangeNothing() {
        FakeAgentTool codex("ORV_CODEX_PATH");
        AgentModeHarness harness;
        AgentProvider& provider = *harness.provider;
        harness.enter(Agent::codex());
        const QList<QUuid> before = tabIDs(provider);
        // Neither call concerns the Codex mode: one enters a list without tabs of its own, the
        // other leaves a mode that was never entered. Tabs and runner must survive both.
        provider.enterAgentMode(provider.agentsListMode());
        provider.leaveAgentMode(provider.agentsHistoryMode());
        QCOMPARE(tabIDs(provider), before);
        QVERIFY(provider.runner());
    }

    // The tab bar shows in an agent's own mode once it has tabs; not in
    // the Agents list, the History or at the root.
    void conversationTabsShown() {
        FakeAgentTool codex("ORV_CODEX_PATH");
        AgentModeHarness harness;
        AgentProvider& provider = *harness.provider;
        QSignalSpy changes(&provider, &AgentProvider::showsConversationTabsChanged);
        // The panel reads it from the modes' chrome.
        QSignalSpy barChanges(&provider.chrome(), &Orv::ModeChrome::showsBarChanged);
        QVERIFY(!provider.showsConversationTabs());
        harness.model->enterMode(harness.modeOf(Agent::codex()));
        harness.settle();
        QVERIFY(provider.showsConversationTabs());
        QCOMPARE(changes.size(), 1);
        provider.newSession();
        // A second tab doesn't change whether the bar shows, so it must not signal.
        QCOMPARE(changes.size(), 1);
        for (const Orv::LauncherMode& other :
             {provider.agentsListMode(), provider.agentsHistoryMode()}) {
            harness.model->enterMode(other);
            harness.settle();
            QVERIFY(!provider.showsConversationTabs());
        }
        harness.model->enterMode(harness.modeOf(Agent::grok()));
        harness.settle();
        QVERIFY(provider.showsConversationTabs());
        harness.model->exitMode();
        harness.settle();
        QVERIFY(!provider.showsConversationTabs());
        // Four changes: shown for Codex, hidden for the Agents list, shown for Grok, hidden at the
        // root. The second tab and the step from the list to the History add none.
        QCOMPARE(changes.size(), 4);
        QCOMPARE(barChanges.size(), 4);
        QVERIFY(!provider.chrome().showsBar());
        // Without a search model there is no mode to show them in.
        harness.model->enterMode(harness.modeOf(Agent::codex()));
        harness.settle();
        provider.setSearchModel(nullptr);
        QVERIFY(!provider.showsConversationTabs());
    }

    // A stored conversation opened in the current mode replaces a blank
    // active tab in place, else comes at the end; from elsewhere it waits
    // for the entry into its mode.
    void openSession_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        // The index is where the opened tab must stand, the count how many tabs there are then. A
        // blank tab is replaced, giving 0 and 1; one with content is kept, giving 1 and 2.
        QTest::newRow("blank active tab") << u"blank"_s << 0 << 1;
        QTest::newRow("spaces only in the draft") << u"spaces"_s << 0 << 1;
        QTest::newRow("a draft") << u"draft"_s << 1 << 2;
        QTest::newRow("a turn") << u"turn"_s << 1 << 2;
        QTest::newRow("from the root") << u"root"_s << 0 << 1;
    }

    void openSession() {
        QFETCH(QString, situation);
        QFETCH(int, index);
        QFETCH(int, count);
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        AgentModeHarness harness;
        claude.setScript("wait-eof\nexit 0\n");
        AgentProvider& provider = *harness.provider;
        const Agent agent = claudeAgent();
        const Orv::LauncherMode mode = harness.modeOf(agent);
        if (situation != u"root"_s) {
            harness.model->enterMode(mode);
            harness.settle();
            QCOMPARE(provider.tabs().size(), 1);
            if (situation == u"spaces"_s)
                harness.active().setInputDraft(u"  \n"_s);
            if (situation == u"draft"_s)
                harness.active().setInputDraft(u"half a thought"_s);
            if (situation == u"turn"_s)
                harness.active().session()->beginRun(u"asked"_s);
        }
        // Stored after the entry, so the entry opened a new conversation.
        harness.store(7, agent, u"stored question"_s);
        // Empty when starting from the root, as no mode has been entered yet.
        const QList<QUuid> before = tabIDs(provider);
        provider.setViewState(ViewState::History);

        provider.openSession(sessionID(7));
        // From the root, opening also has to enter the agent's mode, so the model must settle
        // before the checks.
        harness.settle();

        QCOMPARE(harness.model->currentMode()->id, mode.id);
        QCOMPARE(provider.tabs().size(), count);
        ConversationTab* opened = provider.tabs().at(index);
        QCOMPARE(provider.activeTabID(), opened->id());
        // Even in place, the blank tab is swapped for a new one with its own id; the stored
        // session isn't loaded into the old tab.
        QVERIFY(!before.contains(opened->id()));
        QCOMPARE(opened->session()->claudeSessionUUID(), sessionID(7));
        // The title comes from the stored prompt, so this also shows that the transcript was read.
        QCOMPARE(opened->title(), u"stored question"_s);
        QCOMPARE(provider.viewState(), ViewState::Timeline);
        if (count == 2)
            QCOMPARE(provider.tabs().first()->id(), before.first());
    }

    // Unknown conversations open nothing; in the current mode the timeline
    // comes back.
    void openUnknownSession() {
        FakeAgentTool codex("ORV_CODEX_PATH");
        AgentModeHarness harness;
        AgentProvider& provider = *harness.provider;
        harness.enter(Agent::codex());
        const QList<QUuid> before = tabIDs(provider);
        // Not in the index at all, so it must not be left pending either, or a later mode entry
        // would try to open it.
        provider.openSession(sessionID(9));
        QCOMPARE(provider.pendingOpenSessionUUID(), std::nullopt);
        // Indexed for an agent no one offers.
        Orv::Testing::indexSession(harness.index, sessionID(9),
                                   claudeAgent(u"gone"_s, u"Gone"_s, u"gone"_s));
        provider.openSession(sessionID(9));
        // Set just before the last attempt, so the return to the timeline must come from that
        // failed opening.
        provider.setViewState(ViewState::History);
        provider.openSessionInTab(sessionID(9));
        QCOMPARE(tabIDs(provider), before);
        QCOMPARE(provider.viewState(), ViewState::Timeline);
        QCOMPARE(provider.pendingOpenSessionUUID(), std::nullopt);
    }

    // A missing or malformed transcript still gives a tab, with no turn.
    void transcriptWithoutEvents() {
        AgentModeHarness harness;
        AgentProvider& provider = *harness.provider;
        // Adds the index entry without writing a transcript, so the first load finds no file.
        Orv::Testing::indexSession(harness.index, sessionID(4), claudeAgent());
        // The caller owns the returned tab; it isn't one of the provider's open tabs.
        std::unique_ptr<ConversationTab> tab = provider.loadSessionTab(sessionID(4));
        QVERIFY(tab);
        QVERIFY(tab->session()->runs().isEmpty());
        QVERIFY(!tab->toolHoldsConversation());
        const QString path =
            Orv::JSONLSessionReader::transcriptPath(sessionID(4), Orv::Testing::launcherFolder());
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        // The first line is broken JSON and the second holds bytes that can't occur in UTF-8. Both
        // must be passed over without failing the load.
        QVERIFY(Orv::Testing::writeFileBytes(path, "{not json\n\xff\xfe\n"));
        tab = provider.loadSessionTab(sessionID(4));
        QVERIFY(tab);
        QVERIFY(tab->session()->runs().isEmpty());
    }

    // Deleting a conversation open in two tabs closes the leftmost only,
    // removes its transcript and entry, and keeps the history view.
    void deleteSessionOpenTwice() {
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        AgentModeHarness harness;
        claude.setScript("wait-eof\nexit 0\n");
        AgentProvider& provider = *harness.provider;
        harness.model->enterMode(harness.modeOf(claudeAgent()));
        harness.settle();
        harness.store(5, claudeAgent(), u"twice"_s);
        // The first call replaces the blank tab from the mode entry and the second adds one at the
        // end, hence two tabs and not three.
        provider.openSessionInTab(sessionID(5));
        provider.openSessionInTab(sessionID(5));
        QCOMPARE(provider.tabs().size(), 2);
        const QUuid right = provider.tabs().at(1)->id();
        // Both tabs show the same conversation, but each has a session object of its own, so
        // closing one leaves the other's intact.
        QVERIFY(provider.tabs().at(0)->session() != provider.tabs().at(1)->session());
        provider.toggleHistory();
        QCOMPARE(provider.viewState(), ViewState::History);
        const QString path =
            Orv::JSONLSessionReader::transcriptPath(sessionID(5), Orv::Testing::launcherFolder());
        QVERIFY(QFile::exists(path));

        provider.deleteSession(sessionID(5));

        QCOMPARE(tabIDs(provider), QList<QUuid>{right});
        QCOMPARE(provider.activeTabID(), right);
        QCOMPARE(provider.viewState(), ViewState::History);
        // The entry is gone at once, while the file goes later, so only the file needs waiting
        // for.
        QVERIFY(!harness.index.entries().contains(key(5)));
        // Once the tool stopped with its tab has ended.
        QVERIFY(waitUntil([&] { return !QFile::exists(path); }));
    }

    // The history view toggles with a fresh first page; more history adds
    // a page at a time.
    void historyView() {
        AgentModeHarness harness;
        AgentProvider& provider = *harness.provider;
        // Leftovers from an earlier visit, which opening the history must reset.
        provider.setHistoryVisibleCount(60);
        provider.setHistoryNeedle(u"old"_s);
        provider.toggleHistory();
        QCOMPARE(provider.viewState(), ViewState::History);
        QCOMPARE(provider.historyVisibleCount(), 20);
        QCOMPARE(provider.historyNeedle(), std::nullopt);
        QVERIFY(provider.chrome().listNavigation());
        provider.loadMoreHistory();
        provider.loadMoreHistory();
        // The first page of 20 and two more of 20 each.
        QCOMPARE(provider.historyVisibleCount(), 60);
        provider.toggleHistory();
        QCOMPARE(provider.viewState(), ViewState::Timeline);
        // Closing the view keeps the count; the reset to 20 belongs to opening it.
        QCOMPARE(provider.historyVisibleCount(), 60);
        QVERIFY(!provider.chrome().listNavigation());
    }

    // Each tab keeps its unsent prompt and caret across switches.
    void draftsTravelWithTabs() {
        FakeAgentTool codex("ORV_CODEX_PATH");
        AgentModeHarness harness;
        AgentProvider& provider = *harness.provider;
        Orv::SearchModel& model = *harness.model;
        harness.enter(Agent::codex());
        const QUuid first = *provider.activeTabID();
        model.setQuery(u"abc"_s);
        provider.chrome().setCaretLocation(2);
        provider.newSession();
        // The new tab brings its own empty draft, and "abc" with caret 2 stays with the first tab.
        QCOMPARE(model.query(), QString());
        QCOMPARE(provider.chrome().caretRestoreLocation(), 0);
        model.setQuery(u"other"_s);
        provider.chrome().setCaretLocation(5);
        // The switch first saves "other" and caret 5 in the tab being left, then restores "abc"
        // and caret 2. In the reverse order the restored text would overwrite the second tab's
        // draft.
        provider.selectTab(first);
        QCOMPARE(model.query(), u"abc"_s);
        QCOMPARE(provider.chrome().caretRestoreLocation(), 2);
        QCOMPARE(provider.tabs().at(1)->inputDraft(), u"other"_s);
        QCOMPARE(provider.tabs().at(1)->caretLocation(), 5);
        // Without the search model nothing is saved or restored.
        provider.setSearchModel(nullptr);
        // Moves to the second tab, whose draft is "other". The field still reads "abc" afterwards,
        // so the switch no longer writes to the model.
        provider.cycleTab(1);
        QCOMPARE(provider.tabs().at(0)->inputDraft(), u"abc"_s);
        QCOMPARE(model.query(), u"abc"_s);
    }
};

// The class is defined in a .cpp file, so the moc output for its Q_OBJECT has to be included here,
// after the class.
ORV_TEST_MAIN(ConversationTabsTest)
#include "tst_ConversationTabs.moc"
