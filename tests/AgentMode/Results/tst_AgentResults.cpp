// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/AgentModelSelectionInvocation.h"
#include "AgentMode/AgentModes.h"
#include "AgentMode/Results/ActiveSessionResult.h"
#include "AgentMode/Results/AgentListEntryResult.h"
#include "AgentMode/Results/AgentListItemResult.h"
#include "AgentMode/Results/AgentResultBuilders.h"
#include "AgentMode/Results/SessionHistoryResult.h"
#include "AgentModeFixture.h"
#include "OrvTest.h"
#include "SearchFakes.h"

using namespace Qt::StringLiterals;
using Orv::ActiveSessionResult;
using Orv::Agent;
using Orv::AgentProvider;
using Orv::AgentSession;
using Orv::AgentSessionRowData;
using Orv::AgentTimelineRowData;
using Orv::ConversationTab;
using Orv::LauncherMode;
using Orv::ResultAction;
using Orv::SearchQuery;
using Orv::SearchResult;
using Orv::SearchResultList;
using Orv::SessionHistoryResult;
using Orv::Testing::AgentProviderFixture;
using Orv::Testing::claudeAgent;
using Orv::Testing::idsOf;
using Orv::Testing::sessionID;
using Orv::Testing::subtitlesOf;
using Orv::Testing::titlesOf;
using Summary = Orv::JSONLSessionReader::SessionSummary;

using ResultPointer = std::shared_ptr<const Orv::SearchResult>;
// QTest tables store their cells as QVariant, so these types must be known to the meta-type system
// before a column can hold them.
Q_DECLARE_METATYPE(ResultPointer)
Q_DECLARE_METATYPE(Orv::Agent)

namespace {

// Every requirement of a row that the tables compare, one per line.
QStringList requirementsOf(const SearchResult& result) {
    const Orv::CommandInvocation invocation = result.primaryInvocation();
    const Orv::ResultIcon icon = result.icon();
    const auto flag = [](bool value) { return value ? u"yes"_s : u"no"_s; };
    // The order is fixed, and the expected lists in requirements_data() follow it line by line. A
    // missing optional shows as "-". Of an argument only its presence is noted; actions() checks
    // the values.
    QStringList lines{
        u"id "_s + result.id(),
        u"title "_s + result.title(),
        u"subtitle "_s + result.subtitle().value_or(u"-"_s),
        u"icon "_s + icon.kindName() + u' ' + icon.name(),
        u"runs "_s + invocation.id.value + (invocation.argument ? u" with argument"_s : QString()),
        u"action "_s + result.primaryActionTitle(),
        u"renderer "_s + result.rendererKey().value_or(u"-"_s),
        u"mode "_s + (result.mode() ? result.mode()->id : u"-"_s),
        u"submits "_s + flag(result.submitsQuery()),
        u"keeps open "_s + flag(result.keepsPanelOpen()),
        u"by usage "_s + flag(result.ranksByUsage()),
    };
    // The same for every agent row.
    if (result.usageKey() != result.id() || result.prefersSelection() || result.confirmationToast())
        lines.append(u"usage key, selection or toast differs"_s);
    // A row that follows the common rule gives eleven lines. One that departs from it gets a
    // twelfth, and no expected list has that, so the comparison fails.
    return lines;
}

// The id is fixed at session 7, which the expected row ids end in. The conversation begins ten
// minutes before its last event.
Summary summary(const QString& prompt, qint64 turns, const QDateTime& lastEventAt) {
    return Summary{sessionID(7), prompt, lastEventAt.addSecs(-600), lastEventAt, turns};
}

QString describe(const ResultAction& action) {
    // The parts are joined by " | ", with "-" for a missing image. The shortcut and "closes" are
    // added only when they apply, so an action that keeps the panel open and has no key ends with
    // its command id.
    QString text = action.id + u" | "_s + action.title + u" | "_s +
                   action.systemImage.value_or(u"-"_s) + u" | "_s + action.invocation.id.value;
    // The portable form spells keys the same way on every platform, for instance "Ctrl+Return".
    if (action.shortcut)
        text += u" | "_s + QKeySequence(QKeyCombination(action.modifiers, *action.shortcut))
                               .toString(QKeySequence::PortableText);
    if (!action.keepsPanelOpen)
        text += u" | closes"_s;
    return text;
}

} // namespace

// Checks the agent mode's rows at two levels. The first tests build single results by hand and
// compare what they show and run; the later ones store conversations through AgentProviderFixture
// and compare the lists a search returns for the root, the Agents list and the histories. Times
// come from fake or fixed clocks, so texts such as "5 min. ago" can be compared exactly.
class AgentResultsTest : public QObject {
    Q_OBJECT

    Orv::FakeClock m_clock;
    // Shared by the rows of requirements(). The result in the table refers to this session, and
    // the table outlives the data function that fills it, so a local session would be gone by the
    // time the row is tested. The clock is declared first, so it outlives the session.
    std::unique_ptr<AgentSession> m_session;

private Q_SLOTS:
    // Runs before the first data function, so the session exists when requirements_data() needs
    // it.
    void initTestCase() { m_session = std::make_unique<AgentSession>(Agent::codex(), m_clock); }
    void cleanupTestCase() { m_session.reset(); }

    void requirements_data() {
        QTest::addColumn<ResultPointer>("result");
        QTest::addColumn<QStringList>("expected");

        AgentSession& session = *m_session;
        // Row ids spell the session's id in upper case without braces.
        const QString sessionText = session.id().toString(QUuid::WithoutBraces).toUpper();
        const QDateTime now = m_clock.now();
        const LauncherMode codexMode = Orv::agentLauncherMode(Agent::codex());

        // The subtitle is the runtime and the model in use. This is the one row here that submits
        // the query, and its command carries no argument of its own.
        QTest::newRow("active session")
            << ResultPointer(std::make_shared<ActiveSessionResult>(session))
            << QStringList{u"id orv.agent.active."_s + sessionText,
                           u"title Codex"_s,
                           u"subtitle Codex · GPT-5.4 Mini"_s,
                           u"icon asset AgentOpenAI"_s,
                           u"runs orv.agent.sendPrompt"_s,
                           u"action Send"_s,
                           u"renderer agentTimeline"_s,
                           u"mode -"_s,
                           u"submits yes"_s,
                           u"keeps open yes"_s,
                           u"by usage yes"_s};
        // 7200 seconds before now reads as "2 hr. ago". The badge is on, so the subtitle starts
        // with the agent's name.
        QTest::newRow("stored conversation")
            << ResultPointer(std::make_shared<SessionHistoryResult>(
                   summary(u"Fix the build"_s, 3, now.addSecs(-7200)), Agent::grok(), true, now))
            << QStringList{u"id orv.agent.history.00000000-0000-4000-8000-000000000007"_s,
                           u"title Fix the build"_s,
                           u"subtitle Grok · 3 turns · 2 hr. ago"_s,
                           u"icon asset AgentGrok"_s,
                           u"runs orv.agent.openSession with argument"_s,
                           u"action Open Session"_s,
                           u"renderer agentSessionRow"_s,
                           u"mode -"_s,
                           u"submits no"_s,
                           u"keeps open yes"_s,
                           u"by usage yes"_s};
        // 25 conversations remain and a page has 20, so the title offers 20 while the subtitle
        // gives the full 25.
        QTest::newRow("load more")
            << ResultPointer(std::make_shared<Orv::LoadMoreResult>(Orv::historyLoadMore(25, 20)))
            << QStringList{u"id orv.agent.history.loadMore"_s,
                           u"title Load 20 more"_s,
                           u"subtitle 25 older conversations"_s,
                           u"icon systemSymbol chevron.down"_s,
                           u"runs orv.agent.loadMoreHistory"_s,
                           u"action Load more"_s,
                           u"renderer -"_s,
                           u"mode -"_s,
                           u"submits no"_s,
                           u"keeps open yes"_s,
                           u"by usage no"_s};
        // A count of zero gets its own words. The row leads into a mode, so its command does
        // nothing by itself.
        QTest::newRow("recent conversations")
            << ResultPointer(std::make_shared<Orv::ModeEntryResult>(
                   Orv::recentConversationsEntry(Orv::agentsHistoryLauncherMode(), 0)))
            << QStringList{u"id orv.agents.recent"_s,
                           u"title Recent Conversations"_s,
                           u"subtitle No conversations yet"_s,
                           u"icon systemSymbol clock.arrow.circlepath"_s,
                           u"runs orv.noop"_s,
                           u"action Browse History"_s,
                           u"renderer -"_s,
                           u"mode orv.agents.history"_s,
                           u"submits no"_s,
                           u"keeps open no"_s,
                           u"by usage no"_s};
        // The agent's own description follows the runtime's name. The row keeps the panel open and
        // is not ranked by usage, unlike the root entry for the same agent further down.
        QTest::newRow("agent in the list")
            << ResultPointer(std::make_shared<Orv::AgentListItemResult>(Agent::codex(), codexMode))
            << QStringList{u"id orv.agents.list.orv.agent.codex"_s,
                           u"title Codex"_s,
                           u"subtitle Codex · Generic Codex CLI helper invoked from the Orv "
                           u"launcher"_s,
                           u"icon asset AgentOpenAI"_s,
                           u"runs orv.noop"_s,
                           u"action Open Chat"_s,
                           u"renderer -"_s,
                           u"mode orv.agent.codex"_s,
                           u"submits no"_s,
                           u"keeps open yes"_s,
                           u"by usage no"_s};
        // A root row, so it is ranked by usage, while the rows inside the list are not.
        QTest::newRow("agents entry")
            << ResultPointer(
                   std::make_shared<Orv::AgentListEntryResult>(Orv::agentsListLauncherMode()))
            << QStringList{u"id orv.agents.list.entry"_s,
                           u"title Agents"_s,
                           u"subtitle Chat with Claude, Codex, Grok · conversation history"_s,
                           u"icon systemSymbol square.stack.3d.up.fill"_s,
                           u"runs orv.noop"_s,
                           u"action Enter Mode"_s,
                           u"renderer -"_s,
                           u"mode orv.agents.list"_s,
                           u"submits no"_s,
                           u"keeps open no"_s,
                           u"by usage yes"_s};
        // The same agent and mode as in the list row above, but with another id, so the two are
        // told apart.
        QTest::newRow("agent mode entry")
            << ResultPointer(std::make_shared<Orv::ModeEntryResult>(
                   Orv::agentModeEntry(Agent::codex(), codexMode)))
            << QStringList{u"id orv.agent.entry.orv.agent.codex"_s,
                           u"title Codex"_s,
                           u"subtitle Codex · Press Tab to enter Codex mode"_s,
                           u"icon asset AgentOpenAI"_s,
                           u"runs orv.noop"_s,
                           u"action Enter Mode"_s,
                           u"renderer agentModeEntry"_s,
                           u"mode orv.agent.codex"_s,
                           u"submits no"_s,
                           u"keeps open no"_s,
                           u"by usage yes"_s};
    }
    void requirements() {
        QFETCH(ResultPointer, result);
        QFETCH(QStringList, expected);
        // Compared as a whole list, so one failure shows the first line that differs.
        QCOMPARE(requirementsOf(*result), expected);
        // A blank filter scores nothing; the title does.
        QCOMPARE(result->score(SearchQuery(u"  "_s)), 0.0);
        // A row must at least be found by its own title.
        QVERIFY(result->score(SearchQuery(result->title())) > 0);
    }

    // The actions of the rows that have some, with their ids and keys.
    void actions() {
        // This agent has a definition file, which is what gives its row an action to edit it.
        const Agent helper = claudeAgent();
        const QList<ResultAction> editActions =
            Orv::AgentListItemResult(helper, std::nullopt).actions();
        QCOMPARE(editActions.size(), 1);
        QCOMPARE(
            describe(editActions.first()),
            u"edit definition | Edit Definition | pencil | orv.agent.openFile | Ctrl+Return"_s);
        // The command argument is looked up as a QUrl, the type "orv.agent.openFile" accepts; a
        // path held as a string would not do.
        QCOMPARE(*Orv::commandArgument<QUrl>(editActions.first().invocation.argument),
                 *helper.definitionURL);
        // The built-in Codex has no definition file to open, so it offers no action.
        QVERIFY(Orv::AgentListItemResult(Agent::codex(), std::nullopt).actions().isEmpty());

        const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        const SessionHistoryResult stored(summary(u"Fix"_s, 1, now), Agent::grok(), false, now);
        const QList<ResultAction> storedActions = stored.actions();
        QCOMPARE(storedActions.size(), 1);
        // The "-" means the action has no image.
        QCOMPARE(describe(storedActions.first()),
                 u"delete session | Delete Session | - | orv.agent.deleteSession | Ctrl+Del"_s);
        // The id travels as a QUuid, because the delete command ignores a session named by a
        // string. The same holds for opening it, below.
        QCOMPARE(*Orv::commandArgument<QUuid>(storedActions.first().invocation.argument),
                 sessionID(7));
        QCOMPARE(*Orv::commandArgument<QUuid>(stored.primaryInvocation().argument), sessionID(7));
    }

    void storedConversationSubtitle_data() {
        QTest::addColumn<qint64>("turns");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<int>("minutesAgo");
        QTest::addColumn<QString>("subtitle");
        // What the row draws: never the agent's name.
        QTest::addColumn<AgentSessionRowData>("rowData");
        // One turn is singular; the next row shows that zero takes the plural.
        QTest::newRow("one turn") << qint64(1) << false << 5 << u"1 turn · 5 min. ago"_s
                                  << AgentSessionRowData{u"Fix"_s, u"1 turn"_s, u"5 min. ago"_s};
        QTest::newRow("no turns") << qint64(0) << false << 5 << u"0 turns · 5 min. ago"_s
                                  << AgentSessionRowData{u"Fix"_s, u"0 turns"_s, u"5 min. ago"_s};
        // 3 * 24 * 60 is 4320 minutes, three days. The badge adds "Grok" to the subtitle, while
        // the data the row draws stays without it.
        QTest::newRow("badge") << qint64(12) << true << 3 * 24 * 60
                               << u"Grok · 12 turns · 3 days ago"_s
                               << AgentSessionRowData{u"Fix"_s, u"12 turns"_s, u"3 days ago"_s};
    }
    void storedConversationSubtitle() {
        QFETCH(qint64, turns);
        QFETCH(bool, badge);
        QFETCH(int, minutesAgo);
        QFETCH(QString, subtitle);
        QFETCH(AgentSessionRowData, rowData);
        const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        // `now` is passed in, not read from the system, so the age is exactly `minutesAgo`.
        const SessionHistoryResult result(summary(u"Fix"_s, turns, now.addSecs(-60 * minutesAgo)),
                                          Agent::grok(), badge, now);
        QCOMPARE(result.subtitle(), subtitle);
        // A QVariant of another type would give an empty value here and fail the comparison.
        QCOMPARE(result.rowData().value<AgentSessionRowData>(), rowData);
        QCOMPARE(result.summary().turnCount, turns);
        QCOMPARE(result.showsAgentBadge(), badge);
        QCOMPARE(result.id(), u"orv.agent.history.00000000-0000-4000-8000-000000000007"_s);
    }

    void agentListSubtitle_data() {
        QTest::addColumn<std::optional<QString>>("description");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("none") << std::optional<QString>() << u"Codex agent"_s;
        // An empty description counts as none, so the subtitle does not end in a dangling
        // separator.
        QTest::newRow("empty") << std::optional<QString>(u""_s) << u"Codex agent"_s;
        QTest::newRow("given") << std::optional<QString>(u"Reviews diffs"_s)
                               << u"Codex · Reviews diffs"_s;
    }
    void agentListSubtitle() {
        QFETCH(std::optional<QString>, description);
        QFETCH(QString, subtitle);
        Agent agent = Agent::codex();
        // Replaces the description Codex comes with, so that only the tested value decides.
        agent.description = description;
        QCOMPARE(Orv::AgentListItemResult(agent, std::nullopt).subtitle(), subtitle);
    }

    // One action per model of the runtime, the one in use marked.
    void modelActions_data() {
        QTest::addColumn<Agent>("agent");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("titles");
        // The title changes from "Use" to "Using" for the model in use, and the order of the
        // models stays the same whichever one that is.
        QTest::newRow("codex, default")
            << Agent::codex() << u"gpt-5.4-mini"_s
            << QStringList{u"Using GPT-5.4 Mini · Basic"_s, u"Use GPT-5.4"_s, u"Use GPT-5.5"_s,
                           u"Use Codex Spark"_s};
        QTest::newRow("codex, another")
            << Agent::codex() << u"gpt-5.5"_s
            << QStringList{u"Use GPT-5.4 Mini · Basic"_s, u"Use GPT-5.4"_s, u"Using GPT-5.5"_s,
                           u"Use Codex Spark"_s};
        // An id the runtime does not know marks nothing; the list of models is still complete.
        QTest::newRow("claude, unknown id")
            << claudeAgent() << u"opus-9"_s
            << QStringList{u"Use Haiku · Basic"_s, u"Use Sonnet"_s, u"Use Opus"_s};
    }
    void modelActions() {
        QFETCH(Agent, agent);
        QFETCH(QString, selected);
        QFETCH(QStringList, titles);
        const QList<ResultAction> actions = Orv::agentModelActions(agent, selected);
        QStringList actionTitles;
        int marked = 0;
        for (const ResultAction& action : actions) {
            actionTitles.append(action.title);
            // The mark is read from the title, and the image is then held to agree with it. The
            // trailing underscore is there because `using` is a keyword.
            const bool using_ = action.title.startsWith(u"Using "_s);
            marked += using_ ? 1 : 0;
            QCOMPARE(action.systemImage, using_ ? u"checkmark.circle.fill"_s : u"cpu"_s);
            QVERIFY(action.keepsPanelOpen);
            QVERIFY(!action.shortcut);
            QCOMPARE(action.invocation.id.value, u"orv.agent.setModel"_s);
            // Null if the argument has another type. The set-model command ignores a bare string,
            // so the type matters as much as the value.
            const auto* argument = Orv::commandArgument<Orv::AgentModelSelectionInvocation>(
                action.invocation.argument);
            QVERIFY(argument);
            // Ties the action's id to the model it selects, for instance
            // "orv.agent.model.gpt-5.5".
            QCOMPARE(action.id, u"orv.agent.model."_s + argument->modelID);
        }
        QCOMPARE(actionTitles, titles);
        // An unknown id comes back unchanged as its own display name. So "opus-9" expects no
        // marked action, while "gpt-5.5", shown as "GPT-5.5", expects exactly one.
        QCOMPARE(marked, agent.modelDisplayName(selected) == selected ? 0 : 1);
    }

    // The conversation row follows its session's model, and once the tab is
    // gone draws and runs nothing.
    void activeSessionOutlivesItsTab() {
        Orv::FakeClock clock;
        // A session of its own, since this test destroys it; the shared one is still needed by the
        // table rows.
        auto session = std::make_unique<AgentSession>(Agent::codex(), clock);
        const ActiveSessionResult result(*session);
        // Set after the row was made, so the subtitle below can be right only if the row asks the
        // session each time.
        session->setSelectedModelID(u"gpt-5.5"_s);
        QCOMPARE(result.subtitle(), u"Codex · GPT-5.5"_s);
        // Kept across the session's end, as a view could still be holding such a value by then.
        const QVariant rowData = result.rowData();
        QCOMPARE(rowData.value<AgentTimelineRowData>().session(), session.get());
        // One for each of the four Codex models listed in modelActions_data().
        QCOMPARE(result.actions().size(), 4);

        // From here on the row must notice that the session is gone and must not follow a dangling
        // pointer.
        session.reset();
        QCOMPARE(result.session(), nullptr);
        QCOMPARE(result.rowData().value<AgentTimelineRowData>().session(), nullptr);
        // Nor does the row's value taken while it lived.
        QCOMPARE(rowData.value<AgentTimelineRowData>().session(), nullptr);
        QVERIFY(!result.submitsQuery());
        QVERIFY(result.actions().isEmpty());
        QVERIFY(!result.primaryInvocation().argument);
        // The title does not need the session, so the row still has a name.
        QCOMPARE(result.title(), u"Codex"_s);
    }

    // Root rows: agent entries whose keyword begins with the text, then the
    // Agents row.
    void root_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QStringList>("ids");
        // Matches the keywords "claude" and "codex". The Agents row is missing, because none of
        // its words begins with "c".
        QTest::newRow("c") << u"c"_s
                           << QStringList{u"orv.agent.entry.orv.agent.orv-claude"_s,
                                          u"orv.agent.entry.orv.agent.codex"_s};
        // The text is trimmed and its case ignored, so " GR\n" becomes "gr" and finds "grok".
        QTest::newRow("upper case and spaces")
            << u" GR\n"_s << QStringList{u"orv.agent.entry.orv.agent.grok"_s};
        QTest::newRow("a") << u"a"_s << QStringList{u"orv.agents.list.entry"_s};
        QTest::newRow("agents") << u"agents"_s << QStringList{u"orv.agents.list.entry"_s};
        // One letter beyond the word is no longer a beginning of it, so nothing matches.
        QTest::newRow("agentsx") << u"agentsx"_s << QStringList{};
        QTest::newRow("empty") << QString() << QStringList{};
        // Blank text counts as empty and gives no rows, although it would be a beginning of every
        // keyword.
        QTest::newRow("blank") << u" \n\t "_s << QStringList{};
    }
    void root() {
        QFETCH(QString, raw);
        QFETCH(QStringList, ids);
        // Each table row gets its own home, index and provider.
        AgentProviderFixture fixture;
        QCOMPARE(idsOf(fixture.search(raw)), ids);
    }

    // Root entries are ordered by display name, code point by code point.
    void rootOrdersByName() {
        // The three keywords, "cb", "cz" and "codex", all begin with "c", so only the names decide
        // the order.
        AgentProviderFixture fixture({claudeAgent(u"b"_s, u"beta"_s, u"cb"_s),
                                      claudeAgent(u"z"_s, u"Zeta"_s, u"cz"_s), Agent::codex()});
        // Capital letters come before small ones in code point order: C is 67, Z is 90 and b is
        // 98. An order that ignored case would put "beta" first.
        QCOMPARE(titlesOf(fixture.search(u"c"_s)), (QStringList{u"Codex"_s, u"Zeta"_s, u"beta"_s}));
    }

    void agentsList_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QStringList>("titles");
        // An empty filter shows the whole list: the three tools, then the other agents by name,
        // then the way into the history.
        QTest::newRow("everything")
            << QString() << QStringList{u"Claude"_s, u"Codex"_s, u"Grok"_s,
                                        u"Alpha"_s,  u"omega"_s, u"Recent Conversations"_s};
        // "hist" does not occur in the title, so the row is also found by words it does not show.
        QTest::newRow("hist") << u"hist"_s << QStringList{u"Recent Conversations"_s};
        // Matches in the middle of "Codex"; unlike in the root, the text need not be a beginning.
        QTest::newRow("od") << u"od"_s << QStringList{u"Codex"_s};
        // The keyword is searched too, whatever its case, though the list shows the name.
        QTest::newRow("keyword") << u"OMEGA-KEY"_s << QStringList{u"omega"_s};
        QTest::newRow("recent") << u"conv"_s << QStringList{u"Recent Conversations"_s};
    }
    void agentsList() {
        QFETCH(QString, raw);
        QFETCH(QStringList, titles);
        // Discovery order on purpose: the list puts the three tools first.
        AgentProviderFixture fixture({claudeAgent(u"o"_s, u"omega"_s, u"omega-key"_s),
                                      Agent::grok(), claudeAgent(u"a"_s, u"Alpha"_s, u"alpha"_s),
                                      Agent::codex(), claudeAgent()});
        // The mode passed to the search is what makes this the list; without one the same text
        // would be a root search.
        QCOMPARE(titlesOf(fixture.search(raw, fixture.provider->agentsListMode())), titles);
    }

    // Only conversations with a transcript count: an entry written as a mode,
    // a tab or a new chat opened, with no prompt after it, is no
    // conversation the History could show.
    void recentConversationsCount_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("neverUsed");
        QTest::addColumn<QString>("subtitle");
        // The counts cover zero, one and many, because each has its own wording, and then entries
        // without a transcript, alone and beside a real conversation.
        QTest::newRow("none") << 0 << 0 << u"No conversations yet"_s;
        QTest::newRow("one") << 1 << 0 << u"1 chat across all agents"_s;
        QTest::newRow("twelve") << 12 << 0 << u"12 chats across all agents"_s;
        QTest::newRow("only unused entries") << 0 << 5 << u"No conversations yet"_s;
        QTest::newRow("one beside unused entries") << 1 << 4 << u"1 chat across all agents"_s;
    }
    void recentConversationsCount() {
        QFETCH(int, stored);
        QFETCH(int, neverUsed);
        QFETCH(QString, subtitle);
        AgentProviderFixture fixture;
        // store() writes both the index entry and the transcript, so these are the ones that
        // count.
        for (int number = 1; number <= stored; ++number)
            fixture.store(number, claudeAgent(), u"prompt"_s);
        // Only indexed, with no transcript written. The numbers start at 100 so they cannot meet
        // the stored ones, which go up to 12.
        for (int number = 100; number < 100 + neverUsed; ++number)
            Orv::Testing::indexSession(fixture.index, sessionID(number), claudeAgent());
        // A key that is no session id does not count.
        fixture.index.setEntry(u"notes"_s,
                               Orv::SessionIndexEntry{u"a"_s, u"a"_s, u"A"_s, fixture.clock.now()});
        // The filter leaves one row, so the subtitles below are exactly that row's.
        const SearchResultList results =
            fixture.search(u"recent"_s, fixture.provider->agentsListMode());
        QCOMPARE(subtitlesOf(results), QStringList{subtitle});
    }

    // One agent's history: its conversations by the index's agent id, newest
    // first, filtered by the first prompt.
    void agentHistory_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QStringList>("titles");
        // Newest first: 1, 30, 30 and 90 minutes ago. The two of equal age come with session 2
        // before session 3.
        QTest::newRow("all") << QString()
                             << QStringList{u"Newest"_s, u"Tie first"_s, u"Tie second"_s,
                                            u"Oldest café"_s};
        // Spaces around the filter and its case are ignored.
        QTest::newRow("filter") << u"  TIE "_s << QStringList{u"Tie first"_s, u"Tie second"_s};
        // Accents are significant: "cafe" does not find "café", though the row after this one
        // shows that case is still ignored for "É".
        QTest::newRow("no folding") << u"cafe"_s << QStringList{};
        QTest::newRow("accent") << u"CAFÉ"_s << QStringList{u"Oldest café"_s};
    }
    void agentHistory() {
        QFETCH(QString, raw);
        QFETCH(QStringList, titles);
        AgentProviderFixture fixture;
        const Agent codex = Agent::codex();
        // Stored out of order, with numbers that do not follow the ages either, so the expected
        // order can come only from the times.
        fixture.store(4, codex, u"Oldest café"_s, 90);
        fixture.store(2, codex, u"Tie first"_s, 30);
        fixture.store(3, codex, u"Tie second"_s, 30);
        fixture.store(1, codex, u"Newest"_s, 1);
        // Indexed under another agent, so it must not show up in Codex's history even though it is
        // among the newest.
        fixture.store(5, Agent::grok(), u"Someone else's"_s, 1);
        // Indexed, but its transcript is missing or unreadable: no row.
        Orv::Testing::indexSession(fixture.index, sessionID(6), codex);
        Orv::Testing::indexSession(fixture.index, sessionID(8), codex);
        const QString broken =
            Orv::JSONLSessionReader::transcriptPath(sessionID(8), Orv::Testing::launcherFolder());
        // The transcript ends inside its first line, so there is no complete event to read. Its
        // folder already exists from the store() calls above.
        QVERIFY(Orv::Testing::writeFileBytes(broken, "{\"type\":\"user\",\"timest"));

        // Must come before the search: the agent's mode is the same for a chat and for its
        // history, and the view state decides which of them the rows show.
        fixture.provider->setViewState(AgentProvider::ViewState::History);
        const SearchResultList results =
            fixture.search(raw, *fixture.provider->modeForAgent(codex.id));
        QCOMPARE(titlesOf(results), titles);
        // In one agent's own history its name would be the same on each row, so the subtitle
        // leaves it out.
        for (const auto& result : results)
            QVERIFY(!result->subtitle()->startsWith(u"Codex"_s));
    }

    // The History mode matches sessions to agents by tool name; a session
    // whose agent is gone shows no row but keeps its place in the page.
    void allAgentsHistory() {
        AgentProviderFixture fixture;
        // Stored with conversation 3 but not among the agents the provider offers.
        Agent gone = claudeAgent(u"retired"_s, u"Retired"_s, u"retired"_s);
        // The number is also the age in minutes, so conversation 1 is the newest and conversation
        // 3 falls within the first page.
        for (int number = 1; number <= 22; ++number)
            fixture.store(number, number == 3 ? gone : Agent::grok(),
                          u"Prompt "_s + QString::number(number), number);
        const SearchResultList results =
            fixture.search(QString(), fixture.provider->agentsHistoryMode());
        // The first page takes 20 of the 22 conversations. Number 3 is in it but draws no row,
        // which leaves 19, and the load-more row makes 20.
        QCOMPARE(results.size(), 20); // 19 rows and the load-more row
        QVERIFY(!idsOf(results).contains(u"orv.agent.history."_s +
                                         Orv::SessionIndex::sessionKey(sessionID(3))));
        // Here the conversations of several agents are mixed, so the subtitle names the agent.
        QCOMPARE(results.first()->subtitle(), u"Grok · 1 turn · 1 min. ago"_s);
        // 22 - 20 = 2: the hidden conversation used up its place, and no later one moved up to
        // fill it.
        QCOMPARE(results.last()->title(), u"Load 2 more"_s);
        QCOMPARE(results.last()->subtitle(), u"2 older conversations"_s);
    }

    // Pages of 20: more rows on each load, a new filter back to the first.
    void paging_data() {
        QTest::addColumn<int>("sessions");
        QTest::addColumn<int>("loads");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("lastTitle");
        QTest::addColumn<QString>("lastSubtitle");
        // 45 - 20 leaves 25. The title offers the next page of 20, the subtitle the whole
        // remainder.
        QTest::newRow("45") << 45 << 0 << 20 << u"Load 20 more"_s << u"25 older conversations"_s;
        // One load shows 40, and the last 5 are less than a page, so the title says 5.
        QTest::newRow("45, one load")
            << 45 << 1 << 40 << u"Load 5 more"_s << u"5 older conversations"_s;
        // The second load reaches the end: all 45 are shown, and the last row is the oldest
        // conversation itself.
        QTest::newRow("45, two loads") << 45 << 2 << 45 << u"Prompt 45"_s << u"1 turn"_s;
        // One past a full page: the load-more row appears, and its subtitle uses the singular.
        QTest::newRow("21") << 21 << 0 << 20 << u"Load 1 more"_s << u"1 older conversation"_s;
        // Exactly one page leaves nothing to load, so the last row is a conversation.
        QTest::newRow("20") << 20 << 0 << 20 << u"Prompt 20"_s << u"1 turn"_s;
    }
    void paging() {
        QFETCH(int, sessions);
        QFETCH(int, loads);
        QFETCH(int, rows);
        QFETCH(QString, lastTitle);
        QFETCH(QString, lastSubtitle);
        AgentProviderFixture fixture;
        const Agent codex = Agent::codex();
        for (int number = 1; number <= sessions; ++number)
            fixture.store(number, codex, u"Prompt "_s + QString::number(number), number);
        // The paging is that of Codex's own history, so its mode must be showing the history.
        fixture.provider->setViewState(AgentProvider::ViewState::History);
        const LauncherMode mode = *fixture.provider->modeForAgent(codex.id);

        // Sets the filter before anything is loaded. A new filter goes back to the first page, so
        // loading first would be undone by the search below.
        fixture.search(u"prompt"_s, mode);
        for (int load = 0; load < loads; ++load)
            fixture.provider->loadMoreHistory();
        const SearchResultList results = fixture.search(u"prompt"_s, mode);
        // Leaves out the load-more row, which is there only while conversations remain. For 45
        // after one load: 41 results, 45 > 40, so 40 conversations.
        const qsizetype conversationRows = results.size() - (sessions > rows ? 1 : 0);
        QCOMPARE(conversationRows, rows);
        QCOMPARE(results.last()->title(), lastTitle);
        // Only the beginning is compared, because a conversation's subtitle goes on with its age.
        QVERIFY(results.last()->subtitle()->startsWith(lastSubtitle));

        // The same filter keeps the page; another one, even the earlier
        // one again, shows the first page.
        QCOMPARE(fixture.search(u"Prompt "_s, mode).size(), results.size());
        // Another filter, which must take the provider back to the first page.
        fixture.search(u"prompt 4"_s, mode);
        QCOMPARE(fixture.provider->historyVisibleCount(), 20);
        // What a first page holds: 21 rows for 45 or 21 conversations, with the load-more row, and
        // 20 for exactly 20.
        const qsizetype firstPage = std::min(sessions, 20) + (sessions > 20 ? 1 : 0);
        // Coming back to the first filter does not bring back the pages loaded for it earlier.
        QCOMPARE(fixture.search(u"prompt"_s, mode).size(), firstPage);
    }
};

ORV_TEST_MAIN(AgentResultsTest)
#include "tst_AgentResults.moc"
