// SPDX-License-Identifier: GPL-3.0-or-later
// The quicklinks in the launcher: which link a query finds, with which
// argument, and what its row shows.

#include "Core/Matching/FuzzyMatcher.h"
#include "OrvTest.h"
#include "StoreFiles.h"
#include "TextExpansion/Quicklinks/QuicklinkInvocation.h"
#include "TextExpansion/Quicklinks/QuicklinkResult.h"
#include "TextExpansion/Quicklinks/QuicklinkStore.h"
#include "TextExpansion/Quicklinks/QuicklinksProvider.h"

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;
using Orv::Quicklink;
using Orv::QuicklinkResult;
using Orv::SearchQuery;

namespace {

// Checks which quicklinks a query finds, what each row shows and which invocation it carries.
// init() fills a new store with the two links below, and search() runs a provider over it and
// flattens each row into one string for comparison. result_idsAndInvocation makes its results
// directly from a link and an argument, without the store. The links have fixed ids, so the
// expected keys can be written out in full.
const Quicklink gitHub{QUuid(u"0F0E0D0C-0B0A-4908-8706-050403020100"_s), u"GitHub"_s, u"gh"_s,
                       u"https://github.com/search?q={argument}"_s, u"link"_s};
// The counterpart without a slot. Its keyword is also a word of its name, so "wiki" alone must
// still give just one row.
const Quicklink teamWiki{QUuid(u"11111111-2222-4333-8444-555555555555"_s), u"Team Wiki"_s,
                         u"wiki"_s, u"https://wiki.example.org/home"_s, u"globe"_s};

} // namespace

class QuicklinkSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The environment comes first because the store is built inside it, and cleanup() takes them
    // down in reverse.
    void init() {
        m_environment = std::make_unique<Orv::Testing::StoreTestEnvironment>();
        m_store = std::make_unique<Orv::QuicklinkStore>();
        m_store->add(gitHub);
        m_store->add(teamWiki);
    }
    void cleanup() {
        m_store.reset();
        m_environment.reset();
    }

    void search_data() {
        QTest::addColumn<QString>("query");
        // One row per result: "title | subtitle | argument", the argument
        // written as "-" when there is none.
        QTest::addColumn<QStringList>("rows");
        // With a slot in the template the subtitle asks for a text. Without one it names the
        // keyword, as in the next line.
        const QString ghBare = u"GitHub | Type a query after `gh ` | -"_s;
        const QString wikiBare = u"Team Wiki | Keyword: wiki | -"_s;
        QTest::newRow("empty") << u""_s << QStringList();
        QTest::newRow("blank") << u"  \t "_s << QStringList();
        QTest::newRow("keyword") << u"gh"_s << QStringList{ghBare};
        QTest::newRow("keyword in capitals") << u"GH"_s << QStringList{ghBare};
        QTest::newRow("keyword and text")
            << u"gh open source"_s
            << QStringList{u"GitHub — open source | Open with `gh` | open source"_s};
        // Spaces between keyword and text are dropped, however many there are.
        QTest::newRow("spaces before the text")
            << u"gh   a&b=c+d"_s << QStringList{u"GitHub — a&b=c+d | Open with `gh` | a&b=c+d"_s};
        // Tabs and spaces around the text go, while the tab inside it stays.
        QTest::newRow("tabs around the text")
            << u"gh \tx\ty\t "_s << QStringList{u"GitHub — x\ty | Open with `gh` | x\ty"_s};
        // A line break at the start is not trimmed, unlike spaces and tabs.
        QTest::newRow("line break kept in the text")
            << u"gh \nx"_s << QStringList{u"GitHub — \nx | Open with `gh` | \nx"_s};
        QTest::newRow("text in Japanese")
            << u"gh 日本"_s << QStringList{u"GitHub — 日本 | Open with `gh` | 日本"_s};
        QTest::newRow("keyword without template slot") << u"wiki"_s << QStringList{wikiBare};
        // The row keeps the text in its title and its argument though the template has no place
        // for it.
        QTest::newRow("text for a template without a slot")
            << u"wiki paris"_s << QStringList{u"Team Wiki — paris | Open with `wiki` | paris"_s};
        QTest::newRow("name") << u"team"_s << QStringList{wikiBare};
        QTest::newRow("first word no keyword: the whole query")
            << u"team wi"_s << QStringList{wikiBare};
        // Only the first word can be a keyword, so "wiki" in second place does not count.
        QTest::newRow("no such name") << u"tea wiki"_s << QStringList();
        QTest::newRow("inside a name") << u"hub"_s << QStringList{ghBare};
        QTest::newRow("name in capitals") << u"GIT"_s << QStringList{ghBare};
        // Only a space ends the keyword. The whole query "gh\tx" is then looked for in the names
        // and found in none.
        QTest::newRow("a tab is no separator") << u"gh\tx"_s << QStringList();
    }
    void search() {
        QFETCH(QString, query);
        QFETCH(QStringList, rows);
        Orv::QuicklinksProvider provider(*m_store);
        // The same query object is used for the search and for the score below, so both see the
        // same text.
        const SearchQuery searched(query);
        const Orv::SearchResultList results = QCoro::waitFor(provider.search(searched));
        QStringList found;
        for (const auto& result : results) {
            // The argument is not part of the general result type, hence the cast. Any other kind
            // of row fails the test.
            const auto* link = dynamic_cast<const QuicklinkResult*>(result.get());
            QVERIFY(link);
            // A missing subtitle shows as "?", which matches no expected row and so fails with a
            // readable difference.
            found.append(link->title() + u" | "_s + link->subtitle().value_or(u"?"_s) + u" | "_s +
                         link->argument().value_or(u"-"_s));
            // The search model shows only rows that score above 0.
            QVERIFY(link->score(searched) > 0);
        }
        QCOMPARE(found, rows);
    }

    void result_idsAndInvocation() {
        const QuicklinkResult bare(gitHub, std::nullopt);
        const QuicklinkResult withText(gitHub, u"open source"_s);
        // An empty argument is not the same as none: the id ends in "?" with nothing behind it,
        // while the title is that of the bare row.
        const QuicklinkResult withEmptyText(gitHub, u""_s);
        // The id is written in capitals without braces, whereas QUuid::toString() gives lower case
        // with braces.
        const QString key = u"orv.quicklinks.0F0E0D0C-0B0A-4908-8706-050403020100"_s;
        QCOMPARE(bare.id(), key);
        QCOMPARE(withText.id(), key + u"?open source"_s);
        QCOMPARE(withEmptyText.id(), key + u'?');
        QCOMPARE(withEmptyText.title(), u"GitHub"_s);
        for (const QuicklinkResult* result : {&bare, &withText}) {
            // The usage key leaves out the text, so uses of one link with different texts share a
            // key, while the ids keep such rows apart.
            QCOMPARE(result->usageKey(), key);
            QCOMPARE(result->icon(), Orv::ResultIcon::tile(u"link"_s, Orv::TileTint::Blue));
            QCOMPARE(result->primaryActionTitle(), u"Open"_s);
            QVERIFY(result->actions().isEmpty());
            QVERIFY(!result->rendererKey() && !result->keepsPanelOpen());
            const Orv::CommandInvocation invocation = result->primaryInvocation();
            QCOMPARE(invocation.id, Orv::CommandID("orv.quicklinks.open"));
            const auto* argument =
                Orv::commandArgument<Orv::QuicklinkInvocation>(invocation.argument);
            QVERIFY(argument);
            QCOMPARE(argument->link, gitHub);
            // The invocation carries the argument just as the row holds it, and none stays none.
            QCOMPARE(argument->argument, result->argument());
        }
        // Without an argument, the shared rule; the keyword is a word of the
        // subtitle.
        QCOMPARE(bare.score(SearchQuery(u"gh"_s)), Orv::MatchTier::KeywordWordPrefix);
        // The title is "GitHub — open source", which does not equal the query. A row with a text
        // thus gets the top title tier because its keyword was typed, not by comparing titles.
        QCOMPARE(withText.score(SearchQuery(u"gh open source"_s)), Orv::MatchTier::TitleExact);
    }

private:
    // Declared above the store, so that the store would also be destroyed first without cleanup().
    std::unique_ptr<Orv::Testing::StoreTestEnvironment> m_environment;
    std::unique_ptr<Orv::QuicklinkStore> m_store;
};

ORV_TEST_MAIN(QuicklinkSearchTest)
#include "tst_QuicklinkSearch.moc"
