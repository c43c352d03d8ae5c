// SPDX-License-Identifier: GPL-3.0-or-later
// The snippets in the launcher: which ones a query finds, and what their
// rows show and run.

#include "Core/Matching/FuzzyMatcher.h"
#include "OrvTest.h"
#include "StoreFiles.h"
#include "TextExpansion/Snippets/SnippetResult.h"
#include "TextExpansion/Snippets/SnippetStore.h"
#include "TextExpansion/Snippets/SnippetsProvider.h"

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;
using Orv::SearchQuery;
using Orv::Snippet;
using Orv::SnippetResult;
using Orv::SnippetStore;

namespace {

// Fixed ids, so that expected values can be written out. This one has hex letters, which pins the
// upper case that a row's id is written in.
const QUuid addressA(u"0F0E0D0C-0B0A-4908-8706-050403020100"_s);
const QUuid addressB(u"11111111-2222-4333-8444-555555555555"_s);

// The six defaults, then the fixtures the table below names.
void addFixtures(SnippetStore& store) {
    // Without a trigger, this one can be found by its name alone.
    store.add({QUuid::createUuid(), u"Signoff"_s, u""_s, u"Cheers"_s});
    // The name has no "sig" in it, so a search for "sig" reaches this one only through the
    // trigger.
    store.add({QUuid::createUuid(), u"Closing"_s, u";sigx"_s, u"Regards"_s});
    store.add({addressA, u"Address"_s, u";home"_s, u"1 Main St"_s});
    // Same name as the one before, but another id and trigger: both must come up as rows of their
    // own.
    store.add({addressB, u"Address"_s, u";work"_s, u"2 Side St"_s});
    store.add({QUuid::createUuid(), u"Caf\u00e9 order"_s, u""_s, u"Flat white"_s});
}

} // namespace

// Every case gets a fresh store with the six defaults and the fixtures, in that order. The search
// cases run the provider's coroutine to its end and read the rows it gives; the others build a
// SnippetResult straight from a snippet and check its score, subtitle, ids and actions.
class SnippetSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // The environment comes first, because the store looks for its file as soon as it is built
        // and seeds the defaults when there is none.
        m_environment = std::make_unique<Orv::Testing::StoreTestEnvironment>();
        m_store = std::make_unique<SnippetStore>();
        addFixtures(*m_store);
    }
    void cleanup() {
        // Reverse order of init: the store must be gone before the environment it was built in.
        m_store.reset();
        m_environment.reset();
    }

    // Titles are expected in store order: "sig" gives Email Signature and Signoff by name, then
    // Closing by its trigger. Case and outer white space in the query don't count.
    void search_findsByNameElseTrigger_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        // Whether the rows score above 0, so that the search model shows them.
        QTest::addColumn<bool>("shown");
        const QStringList sig{u"Email Signature"_s, u"Signoff"_s, u"Closing"_s};
        QTest::newRow("sig") << u"sig"_s << sig << true;
        QTest::newRow("SIG") << u"SIG"_s << sig << true;
        QTest::newRow("Sig, padded") << u"  Sig\n"_s << sig << true;
        QTest::newRow("trigger only") << u";sigx"_s << QStringList{u"Closing"_s} << true;
        QTest::newRow("empty trigger: name only")
            << u"signo"_s << QStringList{u"Signoff"_s} << true;
        QTest::newRow("one name twice")
            << u"address"_s << QStringList{u"Address"_s, u"Address"_s} << true;
        // No name holds a semicolon, so this finds every snippet that has a trigger; Signoff and
        // the café order have none and stay out.
        QTest::newRow("every trigger")
            << u";"_s
            << QStringList{u"Email Signature"_s, u"Today's Date"_s,    u"Now (Date + Time)"_s,
                           u"Random UUID"_s,     u"Quote Clipboard"_s, u"Markdown Code Fence"_s,
                           u"Closing"_s,         u"Address"_s,         u"Address"_s}
            // Too short to match inside a subtitle: found, then dropped.
            << false;
        // Upper case and a combining accent in the query, a single accented letter in the name:
        // both differences have to be levelled before comparing.
        QTest::newRow("decomposed finds composed")
            << u"CAFE\u0301"_s << QStringList{u"Caf\u00e9 order"_s} << true;
        QTest::newRow("the body is not searched") << u"regards"_s << QStringList() << true;
        // White space inside the query is neither removed nor taken as a break between separate
        // words, so "Email Signature" does not match.
        QTest::newRow("inner words kept whole") << u"sig nature"_s << QStringList() << true;
        // A query with nothing in it finds nothing, rather than everything. With no rows to score,
        // the last column has no effect here.
        QTest::newRow("empty") << u""_s << QStringList() << true;
        QTest::newRow("blank") << u" \t "_s << QStringList() << true;
    }
    void search_findsByNameElseTrigger() {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        QFETCH(bool, shown);
        Orv::SnippetsProvider provider(*m_store);
        // The same query object serves the search and the scoring, so both see the text prepared
        // in one way.
        const SearchQuery searched(query);
        const Orv::SearchResultList results = QCoro::waitFor(provider.search(searched));
        QStringList found;
        QSet<QString> ids;
        for (const auto& result : results) {
            found.append(result->title());
            ids.insert(result->id());
            QCOMPARE(result->score(searched) > 0, shown);
        }
        QCOMPARE(found, titles);
        // Rows that share a title must still differ in id; the set would come out smaller than the
        // list if the two Address rows had the same one.
        QCOMPARE(ids.size(), found.size());
    }

    // Each change of the store reaches the next search: added, renamed,
    // removed.
    void search_followsTheStore() {
        // One provider lives through all the changes below, so anything it keeps between searches
        // has to follow the store.
        Orv::SnippetsProvider provider(*m_store);
        const auto titles = [&](const QString& query) {
            QStringList found;
            for (const auto& result : QCoro::waitFor(provider.search(SearchQuery(query))))
                found.append(result->title());
            return found;
        };
        QCOMPARE(titles(u"zebra"_s), QStringList());
        const QUuid id = QUuid::createUuid();
        m_store->add({id, u"Zebra"_s, u""_s, u"b"_s});
        QCOMPARE(titles(u"zebra"_s), QStringList{u"Zebra"_s});
        // The name loses the word and the trigger gains it: the hit now comes from the trigger,
        // and the row shows the new name.
        m_store->update({id, u"Okapi"_s, u";zebra"_s, u"b"_s});
        QCOMPARE(titles(u"zebra"_s), QStringList{u"Okapi"_s});
        m_store->remove(id);
        QCOMPARE(titles(u"zebra"_s), QStringList());
    }

    void scores_nameThroughTheTitleTriggerThroughTheSubtitle() {
        const SnippetResult signature(m_store->snippets().first());
        // "sig" starts the second word of "Email Signature", which gives the title's word-prefix
        // tier.
        QCOMPARE(signature.score(SearchQuery(u"sig"_s)), Orv::MatchTier::TitleWordPrefix);
        const SnippetResult closing({QUuid::createUuid(), u"Closing"_s, u";sigx"_s, u"R"_s});
        // The title "Closing" doesn't match, so the score comes from the subtitle "Trigger: ;sigx
        // · R", where "sigx" starts a word.
        QCOMPARE(closing.score(SearchQuery(u"sigx"_s)), Orv::MatchTier::KeywordWordPrefix);
    }

    // A subtitle is "Trigger: ", the trigger and a dot, left out when there is no trigger, then
    // the first 60 characters of the body with each line feed turned into a space.
    void subtitle_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("trigger and lines")
            << u";sig"_s << u"Best,\nVek"_s << u"Trigger: ;sig · Best, Vek"_s;
        QTest::newRow("no trigger") << u""_s << u"a\n\nb"_s << u"a  b"_s;
        // The separator stays even when nothing follows it.
        QTest::newRow("no body") << u";t"_s << u""_s << u"Trigger: ;t · "_s;
        QTest::newRow("only line feeds become spaces") << u""_s << u"a\r\nb\tc"_s << u"a\r b\tc"_s;
        const QString sixty = u"0123456789"_s.repeated(6);
        QTest::newRow("cut at 60") << u""_s << sixty + u"tail"_s << sixty;
        QTest::newRow("60 kept whole") << u""_s << sixty << sixty;
        // Characters, not code units: a flag is one, and is never split.
        const QString flag = u"\U0001F1EB\U0001F1F7"_s;
        // The trigger part doesn't count towards the 60: three characters a round, so 20 rounds of
        // the body remain.
        QTest::newRow("long body")
            << u";l"_s << u"ab\n"_s.repeated(5000) << u"Trigger: ;l · "_s + u"ab "_s.repeated(20);
        // The first character alone is longer than the part of a long body
        // read first.
        const QString piled = u"a"_s + QString(1500, QChar(0x0301));
        // The letter with its 1500 marks counts as one character, which leaves 59: 29 pairs of "x
        // " make 58, and one more x fills the cut.
        QTest::newRow("marks piled on the first letter")
            << u""_s << piled + u"x\n"_s.repeated(100) << piled + u"x "_s.repeated(29) + u'x';
        // 58 digits, the flag and the accented letter make 60 characters in 64 code units; a cut
        // by units would end inside the flag.
        QTest::newRow("cut counts characters")
            << u""_s << sixty.first(58) + flag + u"e\u0301"_s + u"xyz"_s
            << sixty.first(58) + flag + u"e\u0301"_s;
    }
    void subtitle() {
        QFETCH(QString, trigger);
        QFETCH(QString, body);
        QFETCH(QString, subtitle);
        const SnippetResult result({QUuid::createUuid(), u"Name"_s, trigger, body});
        QCOMPARE(result.subtitle(), std::optional(subtitle));
    }

    void result_rowAndActions() {
        const Snippet snippet{addressA, u"Address"_s, u";home"_s, u"1 Main St"_s};
        const SnippetResult result(snippet);
        QCOMPARE(result.id(), u"orv.snippets.0F0E0D0C-0B0A-4908-8706-050403020100"_s);
        QCOMPARE(result.usageKey(), result.id());
        QCOMPARE(result.title(), u"Address"_s);
        QCOMPARE(result.icon(), Orv::ResultIcon::tile(u"text.cursor"_s, Orv::TileTint::Green));
        QCOMPARE(result.primaryActionTitle(), u"Paste"_s);
        QCOMPARE(result.primaryInvocation().id, Orv::CommandID("orv.snippets.paste"));
        // The command carries the snippet's id, not its text.
        QCOMPARE(*Orv::commandArgument<QUuid>(result.primaryInvocation().argument), addressA);
        QVERIFY(!result.rendererKey() && !result.mode() && !result.confirmationToast());
        QVERIFY(!result.keepsPanelOpen() && !result.submitsQuery() && result.ranksByUsage());

        const QList<Orv::ResultAction> actions = result.actions();
        // Checked before the loop, which indexes the expected array by the actions' positions.
        QCOMPARE(actions.size(), 2);
        struct Expected {
            QString id, title, symbol;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            QString command;
        };
        const Expected expected[] = {
            {u"orv.snippets.action.paste"_s,
             u"Paste"_s,
             u"arrow.down.doc"_s,
             Qt::Key_Return,
             {},
             u"orv.snippets.paste"_s},
            {u"orv.snippets.action.copy"_s, u"Copy"_s, u"doc.on.doc"_s, Qt::Key_C,
             Qt::ControlModifier | Qt::ShiftModifier, u"orv.snippets.copy"_s},
        };
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const Orv::ResultAction& action = actions.at(i);
            QCOMPARE(action.id, expected[i].id);
            QCOMPARE(action.title, expected[i].title);
            QCOMPARE(action.systemImage, std::optional(expected[i].symbol));
            QCOMPARE(action.shortcut, std::optional(expected[i].key));
            QCOMPARE(action.modifiers, expected[i].modifiers);
            QCOMPARE(action.invocation.id, Orv::CommandID(expected[i].command));
            QCOMPARE(*Orv::commandArgument<QUuid>(action.invocation.argument), addressA);
            QVERIFY(!action.keepsPanelOpen && !action.confirmationToast);
        }
    }

private:
    // Declared before the store, so that the store is also destroyed first if cleanup doesn't run.
    std::unique_ptr<Orv::Testing::StoreTestEnvironment> m_environment;
    std::unique_ptr<SnippetStore> m_store;
};

ORV_TEST_MAIN(SnippetSearchTest)
#include "tst_SnippetSearch.moc"
