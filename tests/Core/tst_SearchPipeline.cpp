// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Commands/AliasedCommandResult.h"
#include "Core/Search/ResultRanking.h"
#include "OrvTest.h"
#include "SearchFakes.h"

#include <QSignalSpy>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Orv::RankedEntry;
using Orv::SearchResultList;
using Orv::UsageRecord;
using namespace Orv::Testing;

namespace {

// Follows a query through the search model: which providers are asked and when, which rows are
// kept, how they are ranked and merged, when a list is published and which row ends up selected. A
// test registers providers on a harness, starts a search, then answers by hand or advances the
// harness's clock, so arrival order and delays are exact. The outcome is read from the model, or
// from a PublishLog where the intermediate lists matter. Such a log has to be made before the
// search, since it sees only what is published after it connects.
struct BuiltInProvider {
    QString id;
    int priority;
};

// The built-in providers in the order the features install themselves.
const QList<BuiltInProvider>& builtInProviders() {
    // Tiers are not part of this table, only priorities. The order of the entries matters too:
    // providers of one tier with equal priority are asked in the order they were registered.
    static const QList<BuiltInProvider> providers = {
        {u"orv.apps.search"_s, 0}, {u"orv.calculator"_s, 100},    {u"orv.files"_s, 30},
        {u"orv.system"_s, 35},     {u"orv.processes"_s, 34},      {u"orv.windows"_s, 33},
        {u"orv.focus"_s, 35},      {u"orv.windowSwitcher"_s, 32}, {u"orv.quicklinks"_s, 36},
        {u"orv.network"_s, 33},    {u"orv.calendar"_s, 38},       {u"orv.reminders"_s, 37},
        {u"orv.contacts"_s, 37},   {u"orv.settings"_s, 40},       {u"orv.agents"_s, 60},
        {u"orv.clipboard"_s, 35},  {u"orv.snippets"_s, 34},
    };
    return providers;
}

// The default score gives rows equal rank, so that tier, priority or position decides their order.
// Tests keep the shared pointer to set fields before the row is handed over, or to read its score
// calls afterwards.
std::shared_ptr<FixedResult> result(const QString& id, double score = 100) {
    return std::make_shared<FixedResult>(id, score);
}

// Answers at once, as `AnsweringProvider`, and says it answers from memory
// for the queries in `fromMemory` only.
class SometimesFromMemoryProvider : public AnsweringProvider {
public:
    // The base class is initialised before the members, so it gets its copy of id before id is
    // moved into m_id. Every instance has priority 0, which leaves the tiers to order the rows.
    SometimesFromMemoryProvider(QString id, SearchResultList results, QStringList fromMemory,
                                QStringList* askLog)
        : AnsweringProvider(id, 0, std::move(results))
        , m_id(std::move(id))
        , m_fromMemory(std::move(fromMemory))
        , m_askLog(askLog) {}

    // This is a plain function that hands on the base's task, not a coroutine itself, so the id is
    // logged at the moment of the call.
    QCoro::Task<SearchResultList> search(Orv::SearchQuery query) override {
        m_askLog->append(m_id);
        return AnsweringProvider::search(std::move(query));
    }
    // Compares the text as typed: with "n" in the list, the query "n" is answered from memory and
    // "no" is not.
    bool answersFromMemory(const Orv::SearchQuery& query) const override {
        return m_fromMemory.contains(query.raw());
    }

private:
    QString m_id;
    QStringList m_fromMemory;
    // Not owned. Several providers append to one log to show the order between them, so it must
    // outlive them.
    QStringList* m_askLog;
};

// The ids of every list the model publishes, in publishing order.
class PublishLog {
public:
    // The connection is bound to m_context, so it ends with the log. Members are destroyed in
    // reverse order, which means that m_context goes, and the signal is cut off, before the lists
    // it writes to.
    explicit PublishLog(const Orv::SearchModel& model) {
        QObject::connect(&model, &Orv::SearchModel::resultsChanged, &m_context,
                         [this, &model] { lists.append(idsOf(model.results())); });
    }
    // Each entry is a full snapshot of the rows, not the change since the last one.
    QList<QStringList> lists;

private:
    QObject m_context;
};

} // namespace

class SearchPipelineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Within a tier the higher priority is asked first, and equal priorities keep the order of
    // registration: system and focus both have 35, and system was registered first. The
    // applications come first with priority 0 because their tier comes before the others.
    void rootSearch_asksTheBuiltInProvidersByTierThenPriority() {
        SearchHarness h;
        QStringList asked;
        QList<std::shared_ptr<ManualProvider>> providers;
        for (const BuiltInProvider& builtIn : builtInProviders())
            providers.append(h.addProvider(builtIn.id, builtIn.priority, &asked));

        h.search(u"x"_s);
        // The first tiers, then the later ones that answer from memory.
        QCOMPARE(asked, (QStringList{u"orv.apps.search"_s, u"orv.calculator"_s, u"orv.agents"_s,
                                     u"orv.quicklinks"_s, u"orv.system"_s, u"orv.focus"_s,
                                     u"orv.windows"_s, u"orv.network"_s, u"orv.windowSwitcher"_s,
                                     u"orv.settings"_s, u"orv.processes"_s, u"orv.snippets"_s}));
        // The two steps pin the delay of the late providers to 100 ms: after 99 ms the log still
        // holds the twelve asked at once.
        h.clock.advance(99ms);
        QCOMPARE(asked.size(), 12);
        h.clock.advance(1ms);
        // The late providers keep to priority among themselves: 38, then 37 twice in the order of
        // registration, 35 and 30.
        QCOMPARE(asked.mid(12),
                 (QStringList{u"orv.calendar"_s, u"orv.reminders"_s, u"orv.contacts"_s,
                              u"orv.clipboard"_s, u"orv.files"_s}));
        // The search counts as running until its last provider has answered, so each one has to be
        // answered before the flag can be checked.
        for (const auto& provider : providers)
            provider->answerAll();
        QVERIFY(!h.model.isSearching());
    }

    void modeSearch_asksItsOwnerAtOnce() {
        SearchHarness h;
        QStringList asked;
        auto files = h.addProvider(u"orv.files"_s, 30, &asked);
        auto apps = h.addProvider(u"orv.apps.search"_s, 0, &asked);
        // Entering a mode starts a search by itself. The clock is not advanced, though this
        // provider would start late at the root.
        h.model.enterMode(modeOwnedBy(u"orv.files"_s, u"orv.files.mode"_s));
        drainEventLoop();
        QCOMPARE(asked, QStringList{u"orv.files"_s});
        // The owner is told the mode in the query, so it can tell this search from one at the
        // root.
        QVERIFY(files->asked.first().mode().has_value());
        files->answer(fixedResults({u"a"_s}));
        QCOMPARE(idsOf(h.model.results()), QStringList{u"a"_s});
        QCOMPARE(apps->pendingCount(), 0);
    }

    void lists_areMergedInProviderOrderWhateverOrderTheyArrive() {
        SearchHarness h;
        auto apps = h.addProvider(u"orv.apps.search"_s, 0);
        auto calculator = h.addProvider(u"orv.calculator"_s, 100);
        PublishLog published(h.model);
        h.search(u"x"_s);
        // The better score does not let this list out early: the first publish waits for the
        // applications, and the calculator's row then stands above theirs, 500 against 100.
        calculator->answer({result(u"calc"_s, 500)});
        QVERIFY(published.lists.isEmpty());
        // The calculator's list waits for the applications' list, and is in
        // when that comes: one publish of both.
        apps->answer({result(u"app"_s, 100)});
        QCOMPARE(published.lists, (QList<QStringList>{{u"calc"_s, u"app"_s}}));
    }

    // A keystroke answered from memory is one publish, the rows of equal rank
    // in tier order whatever order the providers registered in; a provider
    // that must be waited for gets the rows before it published first.
    void providersAnsweringAtOnce_joinOnePublish_data() {
        QTest::addColumn<bool>("clipboardWaits");
        QTest::addColumn<QList<QStringList>>("publishes");
        const QStringList answeredAtOnce = {u"apps"_s, u"switcher"_s, u"snippets"_s};
        QTest::newRow("all from memory")
            << false << QList<QStringList>{answeredAtOnce + QStringList{u"clip"_s}};
        QTest::newRow("one provider waits")
            << true << QList<QStringList>{answeredAtOnce, answeredAtOnce + QStringList{u"clip"_s}};
    }
    void providersAnsweringAtOnce_joinOnePublish() {
        QFETCH(bool, clipboardWaits);
        QFETCH(QList<QStringList>, publishes);
        SearchHarness h;
        auto clipboard = h.addProvider(u"orv.clipboard"_s, 0);
        // The clipboard keeps its late tier in both rows of the table; only the promise to answer
        // from memory changes. That promise makes the first publish wait for its list.
        h.contributions.placeProvider(
            u"orv.clipboard"_s,
            Orv::ProviderPlacement{5, std::nullopt,
                                   clipboardWaits ? Orv::ProviderAnswers::MayWait
                                                  : Orv::ProviderAnswers::FromMemory});
        // Registered in the reverse of the expected row order, and with equal priorities and
        // scores, so that order can only come from the tiers.
        for (const auto& [id, row] : {std::pair{u"orv.snippets"_s, u"snippets"_s},
                                      {u"orv.windowSwitcher"_s, u"switcher"_s},
                                      {u"orv.apps.search"_s, u"apps"_s}}) {
            h.contributions.registerProvider(
                std::make_shared<AnsweringProvider>(id, 0, SearchResultList{result(row)}));
        }
        PublishLog published(h.model);
        h.search(u"x"_s);
        // A provider that may wait is not asked before the delay has passed, so there would be no
        // request to answer without this step.
        if (clipboardWaits)
            h.clock.advance(Orv::SearchModel::lateProviderDelay);
        clipboard->answer({result(u"clip"_s)});
        QCOMPARE(published.lists, publishes);
        QVERIFY(!h.model.isSearching());
    }

    // The built-in providers that search what they keep in memory, in the
    // places the features declare (the harness places them as the features
    // do), answering on the turn they are asked: a keystroke at the root is
    // one publish, with no pause for a late tier.
    void rootKeystroke_answeredFromMemory_isOnePublish() {
        SearchHarness h;
        const QStringList answeringFromMemory = {
            u"orv.apps.search"_s,    u"orv.calculator"_s, u"orv.agents"_s,   u"orv.quicklinks"_s,
            u"orv.system"_s,         u"orv.network"_s,    u"orv.windows"_s,  u"orv.focus"_s,
            u"orv.windowSwitcher"_s, u"orv.processes"_s,  u"orv.settings"_s, u"orv.snippets"_s};
        for (const QString& id : answeringFromMemory) {
            // The id serves as both provider id and row id, so the published rows tell which
            // providers took part.
            h.contributions.registerProvider(
                std::make_shared<AnsweringProvider>(id, 0, SearchResultList{result(id)}));
        }
        PublishLog published(h.model);
        h.search(u"x"_s);
        // The clock has not moved since the search began, so a search still waiting for a late
        // tier would show here.
        QVERIFY(!h.model.isSearching());
        QCOMPARE(published.lists.size(), 1);
        // Compared as sets: every row must be in the one publish, while the order within it is
        // left to the other tests.
        QCOMPARE(QSet(published.lists.first().cbegin(), published.lists.first().cend()),
                 QSet(answeringFromMemory.cbegin(), answeringFromMemory.cend()));
    }

    // A late-tier provider that answers this query from memory is asked at
    // once and its list joins the one publish, after the earlier tiers'
    // rows of equal rank; for a query it must wait for, it starts late and
    // its rows come in a publish of their own.
    void lateProviderAnsweringThisQueryFromMemory_joinsTheOnePublish_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("askedAtOnce");
        QTest::addColumn<QList<QStringList>>("publishes");
        QTest::newRow("from memory") << u"n"_s << QStringList{u"orv.apps.search"_s, u"orv.files"_s}
                                     << QList<QStringList>{{u"app"_s, u"file"_s}};
        QTest::newRow("waits") << u"no"_s << QStringList{u"orv.apps.search"_s}
                               << QList<QStringList>{{u"app"_s}, {u"app"_s, u"file"_s}};
    }
    void lateProviderAnsweringThisQueryFromMemory_joinsTheOnePublish() {
        QFETCH(QString, query);
        QFETCH(QStringList, askedAtOnce);
        QFETCH(QList<QStringList>, publishes);
        SearchHarness h;
        QStringList asked;
        // Registered first, and ranked alike: only the tiers order the rows.
        h.contributions.registerProvider(std::make_shared<SometimesFromMemoryProvider>(
            u"orv.files"_s, SearchResultList{result(u"file"_s)}, QStringList{u"n"_s}, &asked));
        h.contributions.registerProvider(std::make_shared<SometimesFromMemoryProvider>(
            u"orv.apps.search"_s, SearchResultList{result(u"app"_s)}, QStringList{}, &asked));
        PublishLog published(h.model);
        h.search(query);
        // Checked before the clock moves, so the log holds only what was asked without the delay.
        QCOMPARE(asked, askedAtOnce);
        // Done for both queries. For the one answered from memory it shows that the end of the
        // delay brings no second request and no second publish.
        h.clock.advance(Orv::SearchModel::lateProviderDelay);
        QVERIFY(!h.model.isSearching());
        QCOMPARE(published.lists, publishes);
    }

    // At the root, a query with text in it drops rows that score 0 or less, unless the row carries
    // a mode or submits the query. A query of nothing but white space, or a search inside a mode,
    // keeps every row, negative scores included.
    void dropRule_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("inMode");
        QTest::addColumn<double>("score");
        QTest::addColumn<bool>("carriesMode");
        QTest::addColumn<bool>("submitsQuery");
        QTest::addColumn<bool>("kept");
        QTest::newRow("root, no match") << u"x"_s << false << 0.0 << false << false << false;
        QTest::newRow("root, negative") << u"x"_s << false << -5.0 << false << false << false;
        QTest::newRow("root, small match") << u"x"_s << false << 0.01 << false << false << true;
        QTest::newRow("root, carries a mode") << u"x"_s << false << 0.0 << true << false << true;
        QTest::newRow("root, submits the query") << u"x"_s << false << 0.0 << false << true << true;
        QTest::newRow("root, blank query") << u" \n\t"_s << false << 0.0 << false << false << true;
        QTest::newRow("root, empty query") << QString() << false << -1.0 << false << false << true;
        QTest::newRow("mode, no match") << u"x"_s << true << 0.0 << false << false << true;
        QTest::newRow("mode, negative") << u"x"_s << true << -1.0 << false << false << true;
    }
    // A model that goes while its search waits for the providers asks none
    // that has not started: what they search (a store, an index) may be gone
    // with it.
    void aModelGoneBeforeItsProvidersStartAsksNone() {
        AppsSearchHarness h;
        h.model.setQuery(u"q"_s);
        h.model.scheduleSearch();
        // The search starts and hands its providers their tasks, for the
        // next turn.
        QCoreApplication::sendPostedEvents();
        // Makes sure the model goes at the right moment: the search has begun, but its providers
        // have not been asked.
        QCOMPARE(h.apps->asked.size(), 0);
        // The model is destroyed here, so h.model must not be used after this line.
        h.owner.reset();
        drainEventLoop();
        QCOMPARE(h.apps->asked.size(), 0);
    }

    void dropRule() {
        QFETCH(QString, query);
        QFETCH(bool, inMode);
        QFETCH(double, score);
        QFETCH(bool, carriesMode);
        QFETCH(bool, submitsQuery);
        QFETCH(bool, kept);
        SearchHarness h;
        auto provider = h.addProvider(u"orv.apps.search"_s, 0);
        // Entering the mode starts a search of its own. It has to be answered first, because
        // answer() serves the oldest open request, and the candidate would otherwise go to that
        // search instead of the one under test.
        if (inMode) {
            h.model.enterMode(modeOwnedBy(u"orv.apps.search"_s, u"orv.apps.mode"_s));
            drainEventLoop();
            provider->answer();
        }
        h.search(query);
        auto candidate = result(u"candidate"_s, score);
        candidate->submits = submitsQuery;
        if (carriesMode)
            candidate->carriedMode = modeOwnedBy(u"orv.other"_s, u"orv.other.mode"_s);
        // The anchor scores 100 and is kept in every case, so the count of rows tells the
        // candidate's fate: two if it was kept, one if it was dropped.
        provider->answer({candidate, result(u"anchor"_s)});
        QCOMPARE(h.model.results().size(), kept ? 2 : 1);
    }

    void disabledProvider_isLeftOutAtTheRootButServesItsOwnMode() {
        SearchHarness h;
        QStringList asked;
        auto clipboard = h.addProvider(u"orv.clipboard"_s, 35, &asked);
        auto apps = h.addProvider(u"orv.apps.search"_s, 0, &asked);
        h.settings.updateRecord(
            [](Orv::SettingsRecord& r) { r.disabledProviderIDs.insert(u"orv.clipboard"_s); });

        h.search(u"x"_s);
        // The clipboard would start late in any case. Only after the delay has passed does its
        // absence from the log show that the setting left it out.
        h.clock.advance(100ms);
        QCOMPARE(asked, QStringList{u"orv.apps.search"_s});
        apps->answer();

        h.model.enterMode(modeOwnedBy(u"orv.clipboard"_s, u"orv.clipboard.history"_s));
        drainEventLoop();
        QCOMPARE(asked, (QStringList{u"orv.apps.search"_s, u"orv.clipboard"_s}));
        // The provider is also told which mode was entered, apart from the search it is asked for.
        QCOMPARE(clipboard->entered, QStringList{u"orv.clipboard.history"_s});
        clipboard->answer(fixedResults({u"clip"_s}));
        QCOMPARE(idsOf(h.model.results()), QStringList{u"clip"_s});
    }

    // The rows follow ln(1 + count) / (1 + days / 7). Ten uses seven days ago give ln 11 / 2,
    // about 1.2; after fourteen days the divisor is 3, which gives about 0.8. A date in the future
    // counts as an age of zero, so the boost cannot grow past that of a use right now.
    void usageBoost_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<double>("daysAgo");
        QTest::addColumn<bool>("ranksByUsage");
        QTest::addColumn<double>("boost");
        QTest::newRow("one use today") << qint64(1) << 0.0 << true << std::log(2.0);
        QTest::newRow("ten uses 7 days ago") << qint64(10) << 7.0 << true << std::log(11.0) / 2;
        QTest::newRow("ten uses 14 days ago") << qint64(10) << 14.0 << true << std::log(11.0) / 3;
        QTest::newRow("used in the future counts as now")
            << qint64(3) << -2.0 << true << std::log(4.0);
        QTest::newRow("count 0") << qint64(0) << 0.0 << true << 0.0;
        QTest::newRow("ranksByUsage false") << qint64(10) << 0.0 << false << 0.0;
    }
    void usageBoost() {
        QFETCH(qint64, count);
        QFETCH(double, daysAgo);
        QFETCH(bool, ranksByUsage);
        QFETCH(double, boost);
        const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        FixedResult used(u"orv.apps.safari"_s);
        used.byUsage = ranksByUsage;
        // Minus two days turns into a positive offset here, which gives the date in the future.
        const QHash<QString, UsageRecord> stats = {
            {u"orv.apps.safari"_s, {count, now.addMSecs(qint64(-daysAgo * 86400 * 1000))}}};
        QCOMPARE(Orv::usageBoost(used, stats, now), boost);
        // A result without a usage record gets no boost.
        QCOMPARE(Orv::usageBoost(FixedResult(u"orv.apps.other"_s), stats, now), 0.0);
    }

    void usageBoost_ranksARecentlyUsedResultFirst() {
        SearchHarness h;
        auto apps = h.addProvider(u"orv.apps.search"_s, 0);
        h.usage.recordUsage(u"used"_s);
        h.search(u"x"_s);
        auto notCounted = result(u"not counted"_s);
        // Shares the usage key with the counted row, so its flag alone keeps it from being raised.
        // All three rows score 100, and the two without a boost stay in the order they were given.
        notCounted->key = u"used"_s;
        notCounted->byUsage = false;
        auto counted = result(u"counted"_s);
        counted->key = u"used"_s;
        apps->answer({result(u"plain"_s), notCounted, counted});
        QCOMPARE(idsOf(h.model.results()),
                 (QStringList{u"counted"_s, u"plain"_s, u"not counted"_s}));
    }

    // The criteria apply in turn: score, usage boost, provider priority, position, and last the
    // order in which the entries came. Up to the row on merge order, the losing entry is favoured
    // by some weaker criterion, so a row fails if two criteria are swapped.
    void ranking_tieBreaks_data() {
        // Each row ranks two entries, a and b, given in that order.
        QTest::addColumn<double>("scoreA");
        QTest::addColumn<double>("scoreB");
        QTest::addColumn<qint64>("usesB"); // uses of b today; a is never used
        QTest::addColumn<int>("priorityA");
        QTest::addColumn<int>("priorityB");
        QTest::addColumn<int>("positionA");
        QTest::addColumn<int>("positionB");
        QTest::addColumn<bool>("aIsANotice"); // whether a ranks last
        QTest::addColumn<QStringList>("ranked");
        const QStringList ab = {u"a"_s, u"b"_s};
        const QStringList ba = {u"b"_s, u"a"_s};
        QTest::newRow("higher score first")
            << 600.0 << 900.0 << qint64(0) << 50 << 10 << 0 << 1 << false << ba;
        QTest::newRow("score beats usage and priority")
            << 900.0 << 600.0 << qint64(10) << 10 << 50 << 1 << 0 << false << ab;
        // One use today gives b a boost of ln 2, about 0.69, which outweighs the higher priority
        // and earlier position of a.
        QTest::newRow("equal scores: usage boost")
            << 900.0 << 900.0 << qint64(1) << 50 << 10 << 0 << 1 << false << ba;
        QTest::newRow("equal boosts: provider priority")
            << 900.0 << 900.0 << qint64(0) << 10 << 50 << 0 << 1 << false << ba;
        // The lower position wins, 2 before 3, although a comes first in the input.
        QTest::newRow("equal priorities: position")
            << 900.0 << 900.0 << qint64(0) << 10 << 10 << 3 << 2 << false << ba;
        // Nothing tells the two apart, so the sort has to be stable to keep a first.
        QTest::newRow("equal in everything: merge order")
            << 900.0 << 900.0 << qint64(0) << 10 << 10 << 2 << 2 << false << ab;
        // A notice about the search stands below a row that scores nothing
        // (a mode's entry row, kept whatever it scores) and below a weaker
        // match that was used.
        QTest::newRow("a notice below a row scoring nothing")
            << 900.0 << 0.0 << qint64(0) << 50 << 10 << 0 << 1 << true << ba;
        QTest::newRow("a notice below a weaker match")
            << 1000.0 << 260.0 << qint64(5) << 50 << 10 << 0 << 1 << true << ba;
    }
    void ranking_tieBreaks() {
        QFETCH(double, scoreA);
        QFETCH(double, scoreB);
        QFETCH(qint64, usesB);
        QFETCH(int, priorityA);
        QFETCH(int, priorityB);
        QFETCH(int, positionA);
        QFETCH(int, positionB);
        QFETCH(bool, aIsANotice);
        QFETCH(QStringList, ranked);
        const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        const std::shared_ptr<FixedResult> a = result(u"a"_s, scoreA);
        // Places the row below the others whatever it scores; the two notice cases of the table
        // depend on it.
        a->last = aIsANotice;
        const std::vector<RankedEntry> entries = {{priorityA, positionA, a},
                                                  {priorityB, positionB, result(u"b"_s, scoreB)}};
        QHash<QString, UsageRecord> stats;
        // With no uses there is no record at all, so both boosts are zero and the next criterion
        // decides.
        if (usesB > 0)
            stats.insert(u"b"_s, {usesB, now});
        QCOMPARE(idsOf(Orv::rankResults(entries, {}, Orv::SearchQuery(u"q"_s), stats, now)),
                 ranked);
    }

    void aliasRow_isPublishedBeforeAnyProviderAndWinsTies() {
        SearchHarness h;
        h.commands.registerCommand(
            std::make_shared<RecordingCommand>(Orv::CommandID(u"orv.test.gmail"_s), u"Gmail"_s));
        h.aliases.setAlias(u"gm"_s, Orv::CommandID(u"orv.test.gmail"_s));
        auto calculator = h.addProvider(u"orv.calculator"_s, 100);
        auto agents = h.addProvider(u"orv.agents"_s, 60);

        // The alias is found although the query has outer spaces and capitals.
        h.search(u" GM "_s);
        QCOMPARE(calculator->asked.size(), 1);
        // The calculator has been asked but has not answered, so this row was published without
        // waiting for a provider.
        QCOMPARE(idsOf(h.model.results()), QStringList{u"orv.alias.gm"_s});
        const auto* alias =
            dynamic_cast<const Orv::AliasedCommandResult*>(h.model.results().first().get());
        // The cast gives null for any other kind of row, so this check has to come before the
        // pointer is used.
        QVERIFY(alias);
        QCOMPARE(alias->alias(), u"gm"_s);
        QCOMPARE(alias->commandTitle(), u"Gmail"_s);

        // "gm" is a prefix of "Gmail": 900. A tie goes to the alias row, a
        // better score does not.
        calculator->answer({result(u"tie"_s, 900)});
        h.clock.advance(30ms);
        agents->answer({result(u"better"_s, 1000)});
        // 1000 goes first. The two rows at 900 are then decided in favour of the alias, ahead of
        // the calculator's priority of 100.
        QCOMPARE(idsOf(h.model.results()), (QStringList{u"better"_s, u"orv.alias.gm"_s, u"tie"_s}));
    }

    void aliasRow_needsARegisteredCommandAndTheRoot() {
        SearchHarness h;
        h.aliases.setAlias(u"gone"_s, Orv::CommandID(u"orv.test.unregistered"_s));
        h.commands.registerCommand(
            std::make_shared<RecordingCommand>(Orv::CommandID(u"orv.test.on"_s)));
        h.aliases.setAlias(u"on"_s, Orv::CommandID(u"orv.test.on"_s));
        auto apps = h.addProvider(u"orv.apps.search"_s, 0);
        QSignalSpy published(&h.model, &Orv::SearchModel::resultsChanged);

        h.search(u"gone"_s);
        // The provider has not answered yet, so the one thing that could have been published by
        // now is an alias row, and this alias has no registered command.
        QCOMPARE(published.size(), 0);
        apps->answer();

        h.model.enterMode(modeOwnedBy(u"orv.apps.search"_s, u"orv.apps.mode"_s));
        h.model.setQuery(u"on"_s);
        h.model.scheduleSearch();
        drainEventLoop();
        // Both the entry into the mode and the new query can have left a request open; answering
        // them all lets the list asserted on below come through.
        apps->answerAll();
        QVERIFY(!idsOf(h.model.results()).contains(u"orv.alias.on"_s));
    }

    void supersededSearch_discardsItsListsUnseen() {
        SearchHarness h;
        auto apps = h.addProvider(u"orv.apps.search"_s, 0);
        QSignalSpy published(&h.model, &Orv::SearchModel::resultsChanged);
        QSignalSpy searching(&h.model, &Orv::SearchModel::isSearchingChanged);
        h.search(u"a"_s);
        h.search(u"ab"_s);
        // A new search does not withdraw a request that a provider has already received, so both
        // are open, and the first answer goes to the older query.
        QCOMPARE(apps->asked.size(), 2);

        apps->answer(fixedResults({u"stale"_s}));
        QCOMPARE(published.size(), 0);
        QVERIFY(h.model.isSearching());
        // The flag went up once and stays up: the end of the replaced search must not report that
        // searching is over while the new one runs.
        QCOMPARE(searching.size(), 1);

        apps->answer(fixedResults({u"fresh"_s}));
        QCOMPARE(idsOf(h.model.results()), QStringList{u"fresh"_s});
        QVERIFY(!h.model.isSearching());
        // The second change is the flag going down, once the current search has ended.
        QCOMPARE(searching.size(), 2);
    }

    void supersededSearch_cancelsItsLateProviders() {
        SearchHarness h;
        auto apps = h.addProvider(u"orv.apps.search"_s, 0);
        auto clipboard = h.addProvider(u"orv.clipboard"_s, 35);
        h.search(u"a"_s);
        h.search(u"ab"_s);
        apps->answer(); // the first search ends here and cancels its clipboard task
        drainEventLoop();
        h.clock.advance(100ms);
        // The delay has passed for both searches, yet the clipboard was asked once, for the newer
        // query.
        QCOMPARE(clipboard->asked.size(), 1);
        QCOMPARE(clipboard->asked.first().raw(), u"ab"_s);
        apps->answer();
        clipboard->answer();
        QVERIFY(!h.model.isSearching());
    }

    void searchReplacedInTheSameTurn_publishesNothing() {
        SearchHarness h;
        h.commands.registerCommand(
            std::make_shared<RecordingCommand>(Orv::CommandID(u"orv.test.a"_s)));
        // The alias would give the first query a row to publish at once, with no provider needed.
        // The second query has none, so any publish seen here would come from the search that was
        // replaced.
        h.aliases.setAlias(u"a"_s, Orv::CommandID(u"orv.test.a"_s));
        QSignalSpy published(&h.model, &Orv::SearchModel::resultsChanged);
        h.model.setQuery(u"a"_s);
        h.model.scheduleSearch();
        h.model.setQuery(u"b"_s);
        h.model.scheduleSearch();
        drainEventLoop();
        QCOMPARE(published.size(), 0);
        QVERIFY(!h.model.isSearching());
    }

    void searchWithNothingToAsk_keepsTheResultsAndEnds() {
        SearchHarness h;
        auto apps = h.addProvider(u"orv.apps.search"_s, 0);
        h.search(u"a"_s);
        apps->answer(fixedResults({u"kept"_s}));
        h.settings.updateRecord(
            [](Orv::SettingsRecord& r) { r.disabledProviderIDs.insert(u"orv.apps.search"_s); });
        QSignalSpy published(&h.model, &Orv::SearchModel::resultsChanged);
        // The only provider is now disabled, so no list arrives to replace the rows. They stay,
        // without a publish, and the search must still end instead of waiting for an answer.
        h.search(u"ab"_s);
        QCOMPARE(published.size(), 0);
        QCOMPARE(idsOf(h.model.results()), QStringList{u"kept"_s});
        QVERIFY(!h.model.isSearching());
    }

    void publishing_isThrottled_data() {
        // Three providers that may wait, asked at once, answer in order after
        // the given advances of the clock, each its row or, where the row is
        // empty, nothing. Equal scores: the second's row (priority 100) before
        // the third's (60) before the applications' (0). A list that adds no
        // row leaves the rows as published: nothing is published for it.
        QTest::addColumn<QList<int>>("advancesMs");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<QStringList>>("publishes");
        const QStringList eachRow = {u"apps"_s, u"calc"_s, u"agents"_s};
        const QStringList first = {u"apps"_s};
        const QStringList second = {u"calc"_s, u"apps"_s};
        const QStringList all = {u"calc"_s, u"agents"_s, u"apps"_s};
        QTest::newRow("all at once: first, then once at the end")
            << QList<int>{0, 0, 0} << eachRow << QList<QStringList>{first, all};
        // 29 ms after the first publish is still too early, so the second list is held back and
        // goes out together with the last one.
        QTest::newRow("29 ms apart: first, then once at the end")
            << QList<int>{0, 29, 0} << eachRow << QList<QStringList>{first, all};
        QTest::newRow("30 ms apart: every list, nothing at the end")
            << QList<int>{0, 30, 30} << eachRow << QList<QStringList>{first, second, all};
        // The third list comes only 10 ms after the second publish. It goes out all the same,
        // because no later list would carry it.
        QTest::newRow("last one skipped: first, second, end")
            << QList<int>{0, 30, 10} << eachRow << QList<QStringList>{first, second, all};
        // The second list is allowed to publish but leaves the rows as they are, so nothing goes
        // out between the first row and the third.
        QTest::newRow("30 ms apart, the second adds nothing")
            << QList<int>{0, 30, 30} << QStringList{u"apps"_s, QString(), u"agents"_s}
            << QList<QStringList>{first, {u"agents"_s, u"apps"_s}};
        QTest::newRow("30 ms apart, the last adds nothing")
            << QList<int>{0, 30, 30} << QStringList{u"apps"_s, u"calc"_s, QString()}
            << QList<QStringList>{first, second};
        QTest::newRow("at once, the later two add nothing")
            << QList<int>{0, 0, 0} << QStringList{u"apps"_s, QString(), QString()}
            << QList<QStringList>{first};
        // The last query's rows must still go.
        QTest::newRow("nothing in any list: one empty publish")
            << QList<int>{0, 30, 30} << QStringList{QString(), QString(), QString()}
            << QList<QStringList>{{}};
    }
    void publishing_isThrottled() {
        QFETCH(QList<int>, advancesMs);
        QFETCH(QStringList, rows);
        QFETCH(QList<QStringList>, publishes);
        SearchHarness h;
        // These ids belong to no feature, so the test gives them their places itself: tiers 1 and
        // 2, after the applications.
        h.contributions.placeProvider(u"test.second"_s, Orv::ProviderPlacement{1});
        h.contributions.placeProvider(u"test.third"_s, Orv::ProviderPlacement{2});
        const QList<std::shared_ptr<ManualProvider>> providers = {
            h.addProvider(u"orv.apps.search"_s, 0), h.addProvider(u"test.second"_s, 100),
            h.addProvider(u"test.third"_s, 60)};
        PublishLog published(h.model);
        h.search(u"x"_s);
        for (int i = 0; i < providers.size(); ++i) {
            // The clock moves before each answer, so an entry is the time since the previous
            // answer. The advances and the rows need one entry for each provider.
            h.clock.advance(std::chrono::milliseconds(advancesMs.at(i)));
            if (rows.at(i).isEmpty())
                providers.at(i)->answer();
            else
                providers.at(i)->answer(fixedResults({rows.at(i)}));
        }
        QCOMPARE(published.lists, publishes);
        QVERIFY(!h.model.isSearching());
    }

    void emptyList_isPublishedToo() {
        SearchHarness h;
        auto apps = h.addProvider(u"orv.apps.search"_s, 0);
        h.search(u"a"_s);
        apps->answer(fixedResults({u"old"_s}));
        h.search(u"ab"_s);
        // An answered search with no rows must clear those of the query before it. Only a search
        // that asks nobody keeps them.
        apps->answer();
        QVERIFY(h.model.results().isEmpty());
    }

    void scoreCache_scoresEachIdOncePerSearch() {
        SearchHarness h;
        auto apps = h.addProvider(u"orv.apps.search"_s, 0);
        auto calculator = h.addProvider(u"orv.calculator"_s, 100);
        auto agents = h.addProvider(u"orv.agents"_s, 60);
        auto first = result(u"same"_s, 900);
        // The score is cached by id, so this row takes the 900 of the first one and is kept
        // without being asked. Both rows appear: sharing an id does not merge them.
        auto twin = result(u"same"_s, 0); // would be dropped on its own score
        h.search(u"x"_s);
        apps->answer({first});
        // Steps of 30 ms let each list be published on its own, so the rows are ranked again while
        // the first row's score is still computed once.
        h.clock.advance(30ms);
        calculator->answer({twin});
        h.clock.advance(30ms);
        agents->answer();
        QCOMPARE(h.model.results().size(), 2);
        QCOMPARE(first->scoreCalls, 1);
        QCOMPARE(twin->scoreCalls, 0);
    }

    // The id is remembered when the search starts and looked up again in each list it publishes.
    // While that id is missing, a row that wants to be selected takes its place.
    void selection_followsTheIdSelectedWhenTheSearchBegan() {
        SearchHarness h;
        auto apps = h.addProvider(u"orv.apps.search"_s, 0);
        auto calculator = h.addProvider(u"orv.calculator"_s, 100);
        h.search(u"a"_s);
        apps->answer(fixedResults({u"one"_s, u"two"_s, u"three"_s}));
        calculator->answer();
        h.model.setSelected(1); // "two"

        h.search(u"ab"_s);
        auto preferred = result(u"preferred"_s);
        preferred->prefersSelected = true;
        apps->answer({result(u"one"_s), preferred});
        QCOMPARE(h.model.selected(), 1); // "two" is gone: the preferred row
        h.model.setSelected(0);          // the user moves on meanwhile
        h.clock.advance(30ms);
        // A score of 50 puts "two" below the others, at index 2. The selection goes back to it
        // although the user has moved to row 0 since the search began.
        calculator->answer({result(u"two"_s, 50)});
        QCOMPARE(idsOf(h.model.results()), (QStringList{u"one"_s, u"preferred"_s, u"two"_s}));
        QCOMPARE(h.model.selected(), 2);
    }

    void selection_fallsBackToTheFirstRow() {
        SearchHarness h;
        auto apps = h.addProvider(u"orv.apps.search"_s, 0);
        h.search(u"a"_s);
        apps->answer(fixedResults({u"one"_s, u"two"_s}));
        h.model.setSelected(1);
        // Made after the selection was set, so that change is not counted.
        QSignalSpy selection(&h.model, &Orv::SearchModel::selectedChanged);
        h.search(u"ab"_s);
        apps->answer(fixedResults({u"three"_s, u"two"_s}));
        // "two" is again at index 1, so following the id and keeping the index come to the same
        // value.
        QCOMPARE(h.model.selected(), 1);
        QCOMPARE(selection.size(), 0); // same index: stored without notifying
        h.search(u"abc"_s);
        apps->answer(fixedResults({u"three"_s}));
        // The selected id is gone and no row asks to be selected, so the first row is taken. The
        // index really changes here, from 1 to 0, and is notified once.
        QCOMPARE(h.model.selected(), 0);
        QCOMPARE(selection.size(), 1);
    }
};

ORV_TEST_MAIN(SearchPipelineTest)
#include "tst_SearchPipeline.moc"
