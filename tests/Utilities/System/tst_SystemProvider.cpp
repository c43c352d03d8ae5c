// SPDX-License-Identifier: GPL-3.0-or-later
// Which system rows a query finds, in which order, and how they score.

#include "Core/Matching/FuzzyMatcher.h"
#include "OrvTest.h"
#include "Utilities/System/SystemProvider.h"

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;
using Orv::SearchQuery;
using Orv::SystemActionResult;
using Orv::SystemProvider;
namespace MatchTier = Orv::MatchTier;

namespace {

// Returns the titles in the order the provider gave them, without sorting, so the comparison also
// checks the table order.
QStringList titlesFound(const QString& text) {
    SystemProvider provider;
    const Orv::SearchResultList results = QCoro::waitFor(provider.search(SearchQuery(text)));
    QStringList titles;
    for (const auto& result : results)
        titles.append(result->title());
    return titles;
}

// The list is static because a reference into it is returned; a local list would be gone by the
// time the caller uses the row.
const SystemActionResult& row(const QString& title) {
    static const QList<SystemActionResult> rows = SystemProvider::standardActions();
    for (const SystemActionResult& action : rows) {
        if (action.displayTitle() == title)
            return action;
    }
    // qFatal ends the program, so a mistyped title in a data row stops the run here and no return
    // value is needed.
    qFatal("no system row titled %s", qPrintable(title));
}

} // namespace

// Finding and scoring are tested apart because they follow different rules: a subtitle word adds
// to a row's score but does not make the search find the row.
class SystemProviderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void search_findsStrongMatchesInTableOrder_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("empty") << u""_s << QStringList();
        QTest::newRow("only spaces") << u"   "_s << QStringList();
        QTest::newRow("title prefix") << u"sl"_s << QStringList{u"Sleep"_s};
        // Surrounding white space is dropped, the newline included, and case is ignored, which
        // leaves "sl" as in the row above.
        QTest::newRow("trimmed, any case") << u"  SL\n"_s << QStringList{u"Sleep"_s};
        QTest::newRow("title") << u"restart"_s << QStringList{u"Restart"_s};
        QTest::newRow("keyword") << u"reboot"_s << QStringList{u"Restart"_s};
        QTest::newRow("keyword usb") << u"usb"_s << QStringList{u"Eject All Disks"_s};
        QTest::newRow("keyword off") << u"off"_s << QStringList{u"Shut Down"_s};
        QTest::newRow("keyword theme") << u"theme"_s << QStringList{u"Toggle Dark Mode"_s};
        // "ark" sits inside the keyword "dark". The title's own "Dark" does not help, since a
        // match inside a title word is not strong enough, as "isks" shows below.
        QTest::newRow("inside a keyword, 3 letters")
            << u"ark"_s << QStringList{u"Toggle Dark Mode"_s};
        // The same keyword contains "ar", but two letters are too few for a match inside a word.
        QTest::newRow("inside a keyword, 2 letters") << u"ar"_s << QStringList();
        QTest::newRow("trash") << u"trash"_s << QStringList{u"Empty Trash"_s};
        // No title word starts with "hide", as "Hidden" parts from it at the fourth letter, and
        // subtitles are not searched. The row is therefore found by a keyword.
        QTest::newRow("hide") << u"hide"_s << QStringList{u"Toggle Hidden Files"_s};
        // Lock Screen is the second row, Log Out the last.
        QTest::newRow("several, table order")
            << u"lo"_s << QStringList{u"Lock Screen"_s, u"Log Out"_s};
        // "Mac" is in three subtitles, "immediately" in one: subtitles find nothing.
        QTest::newRow("subtitle word") << u"mac"_s << QStringList();
        QTest::newRow("subtitle word, longer") << u"immediately"_s << QStringList();
        // Inside a title word, or the title's initials: not strong matches.
        QTest::newRow("inside a title word") << u"isks"_s << QStringList();
        // "tdm" are the initials of Toggle Dark Mode.
        QTest::newRow("title initials") << u"tdm"_s << QStringList();
    }
    void search_findsStrongMatchesInTableOrder() {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        QCOMPARE(titlesFound(query), titles);
    }

    void score_titleFirstThenKeywordsAndSubtitle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("query");
        QTest::addColumn<double>("score");
        QTest::newRow("title equal") << u"Sleep"_s << u"sleep"_s << MatchTier::TitleExact;
        // "dark" begins the title's second word and also equals a keyword. The title is tried
        // first, so the row gets the title tier and not KeywordExact.
        QTest::newRow("title word, keyword equal too")
            << u"Toggle Dark Mode"_s << u"dark"_s << MatchTier::TitleWordPrefix;
        QTest::newRow("keyword equal") << u"Sleep"_s << u"pmset"_s << MatchTier::KeywordExact;
        // The subtitle is "Lock immediately", so the query starts its second word and scores as a
        // word prefix. The search test above expects no rows for the same word.
        QTest::newRow("subtitle counts as a keyword")
            << u"Lock Screen"_s << u"immediately"_s << MatchTier::KeywordWordPrefix;
        // "Put the computer to sleep right now" begins with the query, which makes it a prefix of
        // the whole subtitle and not just of a later word.
        QTest::newRow("subtitle prefix") << u"Sleep"_s << u"put the"_s << MatchTier::KeywordPrefix;
        QTest::newRow("nothing") << u"Sleep"_s << u"zebra"_s << MatchTier::None;
    }
    void score_titleFirstThenKeywordsAndSubtitle() {
        QFETCH(QString, title);
        QFETCH(QString, query);
        QFETCH(double, score);
        // Scores the row directly, without a search, so rows that the provider would not return
        // for the query can be checked as well.
        QCOMPARE(row(title).score(SearchQuery(query)), score);
    }

    void rows_runTheirCommandAndCountUsageUnderIt() {
        const QList<SystemActionResult> rows = SystemProvider::standardActions();
        QCOMPARE(rows.size(), 10);
        QSet<QString> ids;
        for (const SystemActionResult& action : rows) {
            const QString command = action.commandID().value;
            QVERIFY2(command.startsWith(u"orv.system."_s), qPrintable(command));
            QCOMPARE(action.id(), u"orv.system.row."_s + command);
            // The command ID already starts with "orv.system.", so the prefix is doubled in the
            // key. Recorded usage is looked up under this exact text.
            QCOMPARE(action.usageKey(), u"orv.system."_s + command);
            QCOMPARE(action.primaryInvocation().id, action.commandID());
            // The commands act on the whole system, so a row passes no argument along.
            QVERIFY(!action.primaryInvocation().argument);
            QCOMPARE(action.icon(), Orv::ResultIcon::tile(action.systemImage(), action.tint()));
            QCOMPARE(action.primaryActionTitle(), u"Open"_s);
            QVERIFY(action.actions().isEmpty());
            QVERIFY(!action.keepsPanelOpen());
            QVERIFY(!action.submitsQuery());
            QVERIFY(!action.confirmationToast());
            QVERIFY(action.ranksByUsage());
            ids.insert(action.id());
        }
        // A set drops duplicates, so equal sizes mean that no two rows share an id.
        QCOMPARE(ids.size(), rows.size());
        QCOMPARE(row(u"Sleep"_s).usageKey(), u"orv.system.orv.system.sleep"_s);
    }
};

ORV_TEST_MAIN(SystemProviderTest)
#include "tst_SystemProvider.moc"
