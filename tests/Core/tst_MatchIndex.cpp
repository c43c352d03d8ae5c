// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Matching/MatchIndex.h"
#include "OrvTest.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Every query of the matcher's own tests, blank ones included.
const QStringList queries = {
    u"safari"_s,       u"saf"_s,        u"v"_s,
    u"studio"_s,       u"c"_s,          u"vs"_s,
    u"vsc"_s,          u"ode"_s,        u"od"_s,
    u"AF"_s,           u"afa"_s,        u"xyz"_s,
    u"fi"_s,           u"wf"_s,         u"wi-f"_s,
    u"wifi"_s,         u"orsay"_s,      u"mdo"_s,
    u"file.txt"_s,     u"  safari\n"_s, u"CAFE"_s,
    u"café"_s,         u"cafe"_s,       u"ecole"_s,
    u"strasse"_s,      u"istanbul"_s,   u"🇫🇷"_s,
    u"s 🇩🇪"_s,         u"s 🇩"_s,        u"🇩"_s,
    u"🇩🇪"_s,           u"descargas"_s,  u"Documents "_s,
    u"Música"_s,       u"photos"_s,     u"fotos"_s,
    u"downloads"_s,    u"imagenes"_s,   u"videos"_s,
    u"my documents"_s, u"system"_s,     u"sys"_s,
    u"apps"_s,         u"all a"_s,      u"uit"_s,
    u"it"_s,           u"qaa"_s,        u"tele"_s,
    u"lee"_s,          QString(),       u" \n\t"_s,
    u"lock"_s,         u"scr"_s,        u"ls"_s,
    u"ock"_s,          u"eep"_s,        u"ee"_s,
    u"  "_s,           u"wi-fi"_s,      u"Crème Brûlée"_s,
    u"STRAßE"_s,       u"a  b"_s,       u"Ωμέγα"_s,
    u"한국어"_s,       u"textedit"_s,   u"mp3 (2024)"_s,
    u"go🚀now"_s,       u" -- "_s,       u"visual studio code"_s,
    u"東京"_s,         u"地図"_s,       u"🚀"_s,
    u"gimp"_s,         u"gip"_s,
};

// One entry of the corpus. Title and keywords stand side by side here to be easy to read;
// `columnsOf` splits them for the index.
struct Row {
    QString title;
    QStringList keywords;
};

// Accents, full case folding, CJK, emoji and flags, acronyms, keywords and
// blank texts.
const QList<Row> corpus = {
    {u"Safari"_s, {}},
    {u"Visual Studio Code"_s, {u"Text Editor"_s, u"vs"_s}},
    {u"Wi-Fi"_s, {u"Network"_s, u"Wireless"_s}},
    {u"Musée d'Orsay"_s, {}},
    {u"Report file.txt"_s, {u"~/Documents/Work"_s}},
    {u"\tSafari "_s, {}},
    {u"Café"_s, {u"Coffee"_s}},
    {u"Cafe\u0301"_s, {}},
    {u"Petite École"_s, {u"école"_s}},
    {u"Straße"_s, {u"STRASSE"_s}},
    {u"İstanbul"_s, {}},
    {u"Flags 🇩🇪🇫🇷"_s, {u"🇫🇷 France"_s}},
    {u"🇩🇪 Berlin"_s, {}},
    {u"Downloads"_s, {}},
    {u"Documentos"_s, {}},
    {u"Music"_s, {u"Música"_s}},
    {u"Pictures"_s, {}},
    {u"Photos Library"_s, {u"Fotos"_s}},
    {u"Files"_s, {u"Descargas"_s, u"Folder"_s}},
    {u"Fotos"_s, {}},
    {u"Peliculas"_s, {u"Videos"_s}},
    {u"Sleep"_s, {u"Quit all apps"_s, u"System"_s}},
    {u"Lock Screen"_s, {u"sleep"_s}},
    {u"Call"_s, {u"Téléphone"_s}},
    {QString(), {u"System"_s}},
    {u" \n"_s, {}},
    {u"Crème Brûlée"_s, {}},
    {u"Ωμέγα"_s, {u"Ω"_s}},
    {u"한국어 사전"_s, {u"한국어"_s}},
    {u"東京 地図"_s, {u"Tokyo map"_s}},
    {u"日本語入力"_s, {}},
    {u"go🚀now"_s, {u"🚀 Rocket"_s}},
    {u"🚀"_s, {}},
    {u"mp3 (2024)"_s, {}},
    {u"GNU Image Manipulation Program"_s, {u"GIMP"_s}},
    {u"textedit"_s, {u"a  b"_s}},
    {u" -- "_s, {u"--"_s}},
    {u"Mail"_s, {u"E-mail"_s, u""_s}},
};

// The corpus as a MatchIndex takes it.
struct Columns {
    // The two lists run in parallel: position n in both belongs to row n of the corpus.
    QStringList titles;
    QList<QStringList> keywords;
};

// Appends to both lists for every row, even when it has no keywords. Leaving out the empty list of
// the first row, Safari, would give it the keywords of Visual Studio Code and shift the rows after
// it.
Columns columnsOf(const QList<Row>& rows) {
    Columns columns;
    for (const Row& row : rows) {
        columns.titles.append(row.title);
        columns.keywords.append(row.keywords);
    }
    return columns;
}

} // namespace

// Takes the plain matcher as the reference rather than scores written down by hand. A deliberate
// change to the scoring thus needs no change here, as long as matcher and index change together.
class MatchIndexTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scores_areTheMatchersScores_data() {
        QTest::addColumn<QString>("query");
        for (const QString& query : queries)
            QTest::newRow(qPrintable(u'"' + query + u'"')) << query;
    }

    // Row by row, the index answers what `fuzzyScore` answers, with and
    // without keywords; its matches are the rows above 0, and its ranking is
    // the stable sort of the rows by score.
    void scores_areTheMatchersScores() {
        QFETCH(QString, query);
        // Prepared once and then used for both indexes and all their rows, while `fuzzyScore` gets
        // the raw text each time. That is where the two ways could drift apart.
        const Orv::MatchQuery prepared(query);
        const Columns columns = columnsOf(corpus);
        const Orv::MatchIndex index(columns.titles, columns.keywords);
        // An index built without keywords has to score like the matcher called with the title
        // alone.
        const Orv::MatchIndex titlesOnly(columns.titles);
        // Rows with an empty or blank title count too. Dropping them would shift the row numbers
        // that the matches carry.
        QCOMPARE(index.size(), corpus.size());

        // Filled in row order, which is also the order `matches` has to answer in.
        std::vector<Orv::IndexMatch> expected;
        for (qsizetype row = 0; row < corpus.size(); ++row) {
            const Row& each = corpus.at(row);
            const double score = Orv::fuzzyScore(query, each.title, each.keywords);
            // Compares the doubles with `==` on purpose: the index has to arrive at the very same
            // value, since even a tiny difference could change the order of two rows in the
            // ranking.
            QVERIFY2(index.score(prepared, row) == score, qPrintable(each.title));
            QVERIFY2(titlesOnly.score(prepared, row) == Orv::fuzzyScore(query, each.title),
                     qPrintable(each.title));
            // A score of 0 means no match, so such a row is missing from the list instead of
            // standing at its end.
            if (score > 0)
                expected.push_back({row, score});
        }
        QVERIFY(index.matches(prepared) == expected);

        // The sort has to be stable: rows with equal scores stay in corpus order, and `ranked`
        // must settle ties the same way. A plain `std::sort` could leave them in any order.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.score > b.score; });
        QVERIFY(index.ranked(prepared) == expected);
        // A limit of 0 asks for nothing and gets an empty list, not the whole ranking.
        for (const qsizetype limit : {0, 1, 3}) {
            const std::vector<Orv::IndexMatch> best = index.ranked(prepared, limit);
            // The limit is an upper bound: a query with two matches gives two rows at a limit of
            // 3. The size is checked first because `std::equal` below takes no end for `expected`
            // and would read past it if `best` were longer.
            QCOMPARE(qsizetype(best.size()), std::min(limit, qsizetype(expected.size())));
            QVERIFY(std::equal(best.begin(), best.end(), expected.begin()));
        }
    }

    // A default-built index has to cope with a query and with a limit larger than its number of
    // rows.
    void anEmptyIndexMatchesNothing() {
        const Orv::MatchIndex index;
        QCOMPARE(index.size(), 0);
        QVERIFY(index.matches(Orv::MatchQuery(u"s"_s)).empty());
        QVERIFY(index.ranked(Orv::MatchQuery(u"s"_s), 5).empty());
    }
};

ORV_TEST_MAIN(MatchIndexTest)
#include "tst_MatchIndex.moc"
