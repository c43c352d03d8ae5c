// SPDX-License-Identifier: GPL-3.0-or-later
// The Clipboard mode's provider over a real store: the root row, paging,
// filtering, the order of pinned and newer entries, the results' fields and
// actions, load more and leaving the mode, and the cache of folded texts.

#include "../ClipboardStoreFixture.h"
#include "Clipboard/ClipboardInstall.h"
#include "Clipboard/Search/ClipboardEntryResult.h"
#include "Clipboard/Search/ClipboardSearchProvider.h"
#include "Clipboard/Search/ClipboardSearchTexts.h"
#include "Clipboard/Search/TextGrams.h"
#include "Core/Search/ResultRanking.h"
#include "Core/Search/SearchModel.h"
#include "Core/Storage/Json.h"
#include "Core/Storage/JsonFileStore.h"
#include "OrvTest.h"
#include "SearchFakes.h"

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace Orv::Testing;

// QTest::addColumn and QFETCH need ClipboardEntry known to the meta-type system. The macro has to
// stand at global scope and before the first use of the type as a column.
Q_DECLARE_METATYPE(Orv::ClipboardEntry)

namespace {

// A fixed UTC time that the tests shift by whole seconds, so the order by age depends neither on
// the clock nor on the time zone. One test adds an entry a minute after it.
const QDateTime newest(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);

// What a listing shows: entry titles, then "<load more>" for that row.
QStringList shown(const SearchResultList& results) {
    QStringList titles;
    for (const auto& result : results) {
        // The row is told apart by its id, not its title. An unexpected load more row therefore
        // shows up as an extra item and fails a comparison that lists entries only.
        const bool loadMore = result->id() == u"orv.clipboard.loadMore";
        titles.append(loadMore ? u"<load more>"_s : result->title());
    }
    return titles;
}

// The base class is constructed before the member, so the store exists when the provider is given
// it, and the provider is destroyed first.
struct ProviderFixture : ClipboardStoreFixture {
    ClipboardSearchProvider provider{store};

    // A query without a mode, as typed in the launcher's root. waitFor runs an event loop until
    // the task is done, so tests can treat the asynchronous search as a plain call.
    SearchResultList searchRoot(const QString& text) {
        return QCoro::waitFor(provider.search(SearchQuery(text)));
    }
    // The same search with the provider's mode attached, which turns the text from a way to find
    // the mode into a filter over the entries.
    SearchResultList searchMode(const QString& text) {
        return QCoro::waitFor(provider.search(SearchQuery(text, provider.mode())));
    }
};

} // namespace

// Qt Test runs the private slots in order of declaration and feeds each test from the slot of the
// same name ending in _data, once per row.
class ClipboardSearchProviderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every data row as well as every plain test, so no row sees the history another
    // one stored. Fixtures are locals of the test functions and are gone before cleanup drops the
    // environment.
    void init() { m_environment = std::make_unique<StoreTestEnvironment>(); }
    void cleanup() { m_environment.reset(); }

    // The trimmed, case-folded query has to be a beginning of "clipboard", not the reverse:
    // "clipboardx" starts with the word and still fails, and "clips" fails at its fifth letter. An
    // empty text is formally a beginning of every word, so it has to be ruled out separately, also
    // when only blanks are typed.
    void rootOffersTheModeForBeginningsOfTheWord_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("offered");
        QTest::newRow("CLIP with spaces around") << u"  CLIP "_s << true;
        QTest::newRow("c") << u"c"_s << true;
        QTest::newRow("the whole word") << u"clipboard"_s << true;
        QTest::newRow("a letter more") << u"clipboardx"_s << false;
        QTest::newRow("two words") << u"clipboard history"_s << false;
        QTest::newRow("another word") << u"clips"_s << false;
        QTest::newRow("the word's end") << u"board"_s << false;
        QTest::newRow("empty") << u""_s << false;
        QTest::newRow("blank") << u" \n\t"_s << false;
    }
    void rootOffersTheModeForBeginningsOfTheWord() {
        QFETCH(QString, query);
        QFETCH(bool, offered);
        ProviderFixture fixture;
        // Once the history is read, the root is answered from memory.
        verifyAnswersFromMemory(fixture.provider, SearchQuery(query), true);
        const SearchResultList results = fixture.searchRoot(query);
        QCOMPARE(results.size(), offered ? 1 : 0);
        // The rows without an offer end here, because first() must not be called on an empty list.
        if (!offered)
            return;
        const SearchResult& row = *results.first();
        QCOMPARE(row.id(), u"orv.clipboard.entry"_s);
        QCOMPARE(row.title(), u"Clipboard History"_s);
        // The row carries the mode itself while its command is the no-op, so the mode is all it
        // has to offer when activated.
        QCOMPARE(row.mode(), fixture.provider.mode());
        QCOMPARE(row.primaryInvocation().id, CommandInvocation::noop().id);
        QCOMPARE(row.primaryActionTitle(), u"Enter Mode"_s);
        QCOMPARE(row.rendererKey(), u"orvClipboardEntry"_s);
        QVERIFY(row.ranksByUsage());
        QVERIFY(!row.keepsPanelOpen());
        // Scored with the query as typed, blanks and capitals included: "  CLIP " has to score
        // above zero just as "clip" does.
        QVERIFY(row.score(SearchQuery(query)) > 0);
    }

    void rootRowCountsTheEntries_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("empty history") << 0 << u"Empty"_s;
        QTest::newRow("one entry, no singular") << 1 << u"1 items"_s;
        QTest::newRow("many") << 12 << u"12 items"_s;
    }
    void rootRowCountsTheEntries() {
        QFETCH(int, count);
        QFETCH(QString, subtitle);
        ProviderFixture fixture;
        // The provider already exists when the entries arrive, so a count taken at its
        // construction would miss them. The subtitle has to reflect the store at the time of the
        // search.
        fixture.fill(numberedTexts(count, newest));
        const SearchResultList results = fixture.searchRoot(u"clip"_s);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first()->subtitle(), subtitle);
    }

    // Searched while the start-up read of the history runs, the mode and the
    // root row wait for it: no empty list, no "Empty" count.
    void searchesDuringTheStartUpReadWaitForIt() {
        {
            // Leaves a history of three entries on disk for the stores below. The flush makes sure
            // the file is written before another store starts to read it; the inner scope ends the
            // writer first.
            ProviderFixture writer;
            writer.fill(numberedTexts(3, newest));
            JsonFileStore::flushAllAndWait();
        }
        // Declared outside the inner scope because both stores below are given this clock and it
        // has to outlive them.
        FakeClock clock;
        {
            ClipboardStore store(clock);
            ClipboardSearchProvider provider(store);
            // Guards the test's premise: if the read were already over, the search would find the
            // entries without waiting and prove nothing.
            QVERIFY(store.isLoading());
            const SearchResultList listed =
                QCoro::waitFor(provider.search(SearchQuery(QString(), provider.mode())));
            QCOMPARE(shown(listed), (QStringList{u"entry 0"_s, u"entry 1"_s, u"entry 2"_s}));
        }
        // A second store is needed because the first one finished loading during the search above.
        // The root row is checked against a read that is again under way.
        ClipboardStore store(clock);
        ClipboardSearchProvider provider(store);
        QVERIFY(store.isLoading());
        // Meanwhile only a text that names no mode is answered from memory.
        QVERIFY(!provider.answersFromMemory(SearchQuery(u"clip"_s)));
        QVERIFY(provider.answersFromMemory(SearchQuery(u"notes"_s)));
        QVERIFY(!provider.answersFromMemory(SearchQuery(QString(), provider.mode())));
        // The wait covers both the read and the search, so the row counts the three stored
        // entries.
        const SearchResultList root = QCoro::waitFor(provider.search(SearchQuery(u"clip"_s)));
        QCOMPARE(root.size(), 1);
        QCOMPARE(root.first()->subtitle(), u"3 items"_s);
        JsonFileStore::flushAllAndWait();
    }

    // makeMode is called without a provider. The mode's id, its owner's id and the provider's own
    // id are the same string; since the mode names its owner by id, changing one means changing
    // the others.
    void theModeItself() {
        const LauncherMode mode = ClipboardSearchProvider::makeMode();
        QCOMPARE(mode.id, u"orv.clipboard"_s);
        QCOMPARE(mode.displayName, u"Clipboard"_s);
        QCOMPARE(mode.icon, ResultIcon::systemSymbol(u"doc.on.clipboard.fill"_s));
        QCOMPARE(mode.placeholder, u"Search clipboard…"_s);
        QCOMPARE(mode.ownerProviderID, u"orv.clipboard"_s);
        QVERIFY(mode.keyBindings.isEmpty());
        QVERIFY(!mode.multilineInput);
        ProviderFixture fixture;
        QCOMPARE(fixture.provider.id(), u"orv.clipboard"_s);
        QCOMPARE(fixture.provider.priority(), 35);
    }

    // Each load more adds a page of 40; the row stays while entries are left out.
    void emptyQueryListsPages_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("loadMores");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("loadMoreRow");
        QTest::newRow("95 at 40") << 95 << 0 << 40 << true;
        QTest::newRow("95 at 80") << 95 << 1 << 80 << true;
        QTest::newRow("95 at 120") << 95 << 2 << 95 << false;
        QTest::newRow("exactly 40 at 40") << 40 << 0 << 40 << false;
        QTest::newRow("41 at 40") << 41 << 0 << 40 << true;
        QTest::newRow("none") << 0 << 0 << 0 << false;
    }
    void emptyQueryListsPages() {
        QFETCH(int, entries);
        QFETCH(int, loadMores);
        QFETCH(int, rows);
        QFETCH(bool, loadMoreRow);
        ProviderFixture fixture;
        fixture.fill(numberedTexts(entries, newest));
        // No search model is set here, so these calls only raise the limit that the one search
        // below uses.
        for (int i = 0; i < loadMores; ++i)
            fixture.provider.loadMore();
        // Blanks alone count as an empty query in the mode, so this takes the paged path and not
        // the filter.
        const SearchResultList results = fixture.searchMode(u"  "_s);
        QCOMPARE(results.size(), rows + (loadMoreRow ? 1 : 0));
        // numberedTexts makes "entry 0" the newest, so the numbers have to rise down the list.
        // This shows that a larger page extends the list at its older end.
        for (int i = 0; i < rows; ++i)
            QCOMPARE(results.at(i)->title(), u"entry %1"_s.arg(i));
        if (!loadMoreRow)
            return;
        const SearchResult& last = *results.last();
        QCOMPARE(last.id(), u"orv.clipboard.loadMore"_s);
        QCOMPARE(last.title(), u"Loading more…"_s);
        QCOMPARE(last.subtitle(), u"Scroll to reveal older clipboard entries"_s);
        QCOMPARE(last.icon(), ResultIcon::systemSymbol(u"arrow.down.circle"_s));
        QCOMPARE(last.primaryInvocation().id, CommandID(u"orv.clipboard.loadMore"_s));
        QCOMPARE(last.primaryActionTitle(), u"Load More"_s);
        QCOMPARE(last.rendererKey(), u"orvClipboardLoadMore"_s);
        // Choosing this row reveals more of the same list, so the panel has to stay open. It is
        // kept out of ranking by use as well, since its place is below the entries however often
        // it is chosen.
        QVERIFY(last.keepsPanelOpen());
        QVERIFY(!last.ranksByUsage());
    }

    void typedTextListsEveryMatchWithoutPaging() {
        ProviderFixture fixture;
        fixture.fill(numberedTexts(95, newest));
        const SearchResultList results = fixture.searchMode(u"entry"_s);
        // 95 matches are well over one page of 40. The exact size also proves that no load more
        // row follows them.
        QCOMPARE(results.size(), 95);
        QCOMPARE(results.last()->title(), u"entry 94"_s);
    }

    void typedTextMatchesTextsAndPathsLiterally_data() {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QStringList>("matches");
        // The second match is found through the folder "abc" in the file's path, though its title
        // is only "report.txt".
        QTest::newRow("abc in a word, in upper case, and in a path")
            << u"abc"_s << QStringList{u"xABCx"_s, u"report.txt"_s};
        QTest::newRow("trimmed and lower-cased") << u"  XAB "_s << QStringList{u"xABCx"_s};
        QTest::newRow("a composed letter finds a decomposed one")
            << u"caf\u00E9"_s << QStringList{u"Cafe\u0301 au lait"_s};
        QTest::newRow("a decomposed letter finds it too")
            << u"cafe\u0301"_s << QStringList{u"Cafe\u0301 au lait"_s};
        // Read as a pattern, "a.*b" would also match "xABCx", the path with "abc" and "ab cd",
        // since ".*" may stand for nothing.
        QTest::newRow("pattern characters are literal") << u"a.*b"_s << QStringList{u"a.*b"_s};
        QTest::newRow("an image's name is never matched") << u"png"_s << QStringList{};
        // Only the outer blanks are trimmed. If the inner one were dropped too, "bc" would match
        // "xABCx" and the path instead of "ab cd".
        QTest::newRow("the space inside is kept") << u"b c"_s << QStringList{u"ab cd"_s};
    }
    void typedTextMatchesTextsAndPathsLiterally() {
        QFETCH(QString, needle);
        QFETCH(QStringList, matches);
        ProviderFixture fixture;
        // Each entry is one second older than the one before, so the expected lists can rely on a
        // definite order.
        fixture.fill({
            textEntry(u"xABCx"_s, newest),
            fileEntry(u"/home/u/abc/report.txt"_s, newest.addSecs(-1)),
            fixture.storedImage(encodedImage(QSize(4, 4), "png"), newest.addSecs(-2)),
            textEntry(u"Cafe\u0301 au lait"_s, newest.addSecs(-3)),
            textEntry(u"a.*b"_s, newest.addSecs(-4)),
            textEntry(u"ab cd"_s, newest.addSecs(-5)),
        });
        QCOMPARE(shown(fixture.searchMode(needle)), matches);
    }

    // Texts long enough to be indexed by their runs match as short ones do:
    // a needle at the very end, folded, or across a line; never one that
    // only their runs hold apart.
    void longTextsMatchAsShortOnesDo_data() {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QStringList>("matches");
        const QStringList both{u"tail"_s, u"lines"_s};
        QTest::newRow("at the end of the text") << u"needle"_s << QStringList{u"tail"_s};
        QTest::newRow("folded") << u"NEEDLE"_s << QStringList{u"tail"_s};
        // A single letter is shorter than the runs used for longer needles, yet it must still find
        // the "É" at the end of the first text, folded to "é".
        QTest::newRow("one letter") << u"é"_s << QStringList{u"tail"_s};
        QTest::newRow("across a line feed") << u"hay\nstack"_s << QStringList{u"lines"_s};
        QTest::newRow("in both") << u"hay hay"_s << both;
        // The second text holds "abc" and "bcd" as separate words, so both runs of "abcd" occur in
        // it. The runs can only rule a text out; a text that passes still has to be searched for
        // the whole needle.
        QTest::newRow("each run there, the whole not") << u"abcd"_s << QStringList{};
        QTest::newRow("nowhere") << u"qzxj"_s << QStringList{};
    }
    void longTextsMatchAsShortOnesDo() {
        QFETCH(QString, needle);
        QFETCH(QStringList, matches);
        // Grows in steps of four characters until it alone reaches the minimum length for
        // indexing, so both texts below are long enough even if that constant changes.
        QString hay;
        while (hay.size() < TextGrams::minimumTextLength)
            hay += u"hay "_s;
        ProviderFixture fixture;
        // The short first lines become the titles "tail" and "lines" that the expected lists name.
        // The needles stand behind the filler, so a search that covered only the start of a long
        // text would miss them.
        fixture.fill({textEntry(u"tail\n"_s + hay + u"NeedlE \u00C9"_s, newest),
                      textEntry(u"lines\nabc bcd "_s + hay + u"hay\nstack"_s, newest.addSecs(-1))});
        QCOMPARE(shown(fixture.searchMode(needle)), matches);
    }

    // Each letter only narrows the last search; a shorter text, another
    // text or a changed history reads every entry again.
    void typingNarrowsWithoutLosingEntries() {
        ProviderFixture fixture;
        fixture.fill({textEntry(u"alpha"_s, newest), textEntry(u"alps"_s, newest.addSecs(-1)),
                      textEntry(u"beta"_s, newest.addSecs(-2))});
        QCOMPARE(shown(fixture.searchMode(u"al"_s)), (QStringList{u"alpha"_s, u"alps"_s}));
        QCOMPARE(shown(fixture.searchMode(u"alp"_s)), (QStringList{u"alpha"_s, u"alps"_s}));
        QCOMPARE(shown(fixture.searchMode(u"alph"_s)), QStringList{u"alpha"_s});
        // The last result held only "alpha". Narrowing that further would lose "alps" and "beta",
        // which both contain "a", so the shorter text has to start from the whole history.
        QCOMPARE(shown(fixture.searchMode(u"a"_s)),
                 (QStringList{u"alpha"_s, u"alps"_s, u"beta"_s}));
        QCOMPARE(shown(fixture.searchMode(u"ta"_s)), QStringList{u"beta"_s});
        // The last search left only "beta", so going on from it would find nothing for "alp". The
        // added entry is a minute newer than the others and has to come first.
        fixture.store.add(textEntry(u"alpine"_s, newest.addSecs(60)));
        QCOMPARE(shown(fixture.searchMode(u"alp"_s)),
                 (QStringList{u"alpine"_s, u"alpha"_s, u"alps"_s}));
    }

    void pinnedFirstThenNewestWhateverTheStoreOrder() {
        ProviderFixture fixture;
        // The store lists them in this order; the times and pins decide.
        fixture.fill({
            textEntry(u"unpinned, older"_s, newest.addSecs(-300)),
            textEntry(u"pinned, older"_s, newest.addSecs(-400), true),
            textEntry(u"unpinned, newest"_s, newest),
            textEntry(u"pinned, newer"_s, newest.addSecs(-200), true),
            textEntry(u"unpinned, oldest"_s, newest.addSecs(-500)),
        });
        // Among the pinned entries 200 seconds old comes before 400, then the unpinned ones follow
        // at 0, 300 and 500. A pin therefore outweighs any age, and within both groups the newer
        // entry leads.
        const QStringList expected{u"pinned, newer"_s, u"pinned, older"_s, u"unpinned, newest"_s,
                                   u"unpinned, older"_s, u"unpinned, oldest"_s};
        QCOMPARE(shown(fixture.searchMode({})), expected);
        // "pinned" is also part of "unpinned", so all five entries match and the filtered list can
        // be held to the same order as the unfiltered one.
        QCOMPARE(shown(fixture.searchMode(u"pinned"_s)), expected);
    }

    // An entry pasted, copied or pinned through its actions is a use; the
    // launcher's ranking must still keep the newest copy first.
    void usedEntriesStayInTheHistoryOrder() {
        ProviderFixture fixture;
        fixture.fill({textEntry(u"fresh"_s, newest), textEntry(u"two"_s, newest.addSecs(-10)),
                      textEntry(u"one"_s, newest.addSecs(-20))});
        const SearchQuery query({}, fixture.provider.mode());
        const SearchResultList listed = QCoro::waitFor(fixture.provider.search(query));
        QHash<QString, UsageRecord> stats;
        std::vector<RankedEntry> entries;
        for (int position = 0; position < listed.size(); ++position) {
            // All three results share the provider's priority and carry their position in the
            // listing, which is what keeps the history order once use is left out.
            entries.emplace_back(fixture.provider.priority(), position, listed.at(position));
            // The two older entries get five recent uses each and "fresh" gets none. Were the
            // entries ranked by use, "two" and "one" would rise above it.
            if (listed.at(position)->title() != u"fresh"_s)
                stats.insert(listed.at(position)->usageKey(), UsageRecord{5, newest});
        }
        QCOMPARE(shown(rankResults(entries, {}, query, stats, newest.addSecs(10))),
                 (QStringList{u"fresh"_s, u"two"_s, u"one"_s}));
    }

    // The title depends on the kind: a text gives its first line without leading blanks, a file
    // the last part of its path, and an image the fixed word "Image", with its name left to the
    // row data.
    void entryRowsCarryTheirEntry_data() {
        QTest::addColumn<ClipboardEntry>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<ClipboardEntryRowData>("rowData");
        const QDateTime at = newest;
        // The kind, a file's path, an image's name, the pin and the copy's time.
        QTest::newRow("text, pinned")
            << textEntry(u"  first line\nsecond"_s, at, true) << u"first line"_s << u"Text"_s
            << u"text.alignleft"_s << ClipboardEntryRowData{u"text"_s, {}, {}, true, at};
        QTest::newRow("file") << fileEntry(u"/home/u/notes.md"_s, at) << u"notes.md"_s << u"File"_s
                              << u"doc"_s
                              << ClipboardEntryRowData{
                                     u"fileURL"_s, u"/home/u/notes.md"_s, {}, false, at};
        QTest::newRow("image") << imageEntry(u"A.png"_s, at) << u"Image"_s << u"Image"_s
                               << u"photo"_s
                               << ClipboardEntryRowData{u"image"_s, {}, u"A.png"_s, false, at};
    }
    void entryRowsCarryTheirEntry() {
        QFETCH(ClipboardEntry, entry);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, symbol);
        QFETCH(ClipboardEntryRowData, rowData);
        ProviderFixture fixture;
        fixture.fill({entry});
        const SearchResultList results = fixture.searchMode({});
        QCOMPARE(results.size(), 1);
        const SearchResult& row = *results.first();
        // The id is built from the entry's own id in upper case without braces. It stays the same
        // between searches, and the prefix keeps it distinct from the load more row's id.
        QCOMPARE(row.id(),
                 u"orv.clipboard.row."_s + entry.id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(row.title(), title);
        QCOMPARE(row.subtitle(), subtitle);
        QCOMPARE(row.icon(), ResultIcon::systemSymbol(symbol));
        QCOMPARE(row.primaryInvocation().id, CommandID(u"orv.clipboard.paste"_s));
        // The command receives only the entry's id, not its text. The dereference relies on the
        // argument holding a QUuid.
        QCOMPARE(*commandArgument<QUuid>(row.primaryInvocation().argument), entry.id);
        QCOMPARE(row.primaryActionTitle(), u"Paste"_s);
        QCOMPARE(row.rendererKey(), u"orvClipboardRow"_s);
        // usedEntriesStayInTheHistoryOrder depends on this flag: the row still has a usage key,
        // but use must not move it.
        QVERIFY(!row.ranksByUsage());
        QVERIFY(!row.keepsPanelOpen());
        QCOMPARE(row.usageKey(), row.id());
        QCOMPARE(row.rowData().value<ClipboardEntryRowData>(), rowData);
        // The kind's name is the keyword.
        QVERIFY(row.score(SearchQuery(subtitle.toLower())) > 0);
    }

    // The title and symbol say what the action will do, the toast what it has done, so a pinned
    // entry offers "Unpin" and then reports "Unpinned". The command is the same in both states.
    void actionsFollowThePin_data() {
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<QString>("pinTitle");
        QTest::addColumn<QString>("pinSymbol");
        QTest::addColumn<QString>("pinToast");
        QTest::newRow("not pinned") << false << u"Pin"_s << u"pin"_s << u"Pinned"_s;
        QTest::newRow("pinned") << true << u"Unpin"_s << u"pin.slash"_s << u"Unpinned"_s;
    }
    void actionsFollowThePin() {
        QFETCH(bool, pinned);
        QFETCH(QString, pinTitle);
        QFETCH(QString, pinSymbol);
        QFETCH(QString, pinToast);
        const ClipboardEntry entry = textEntry(u"x"_s, newest, pinned);
        // The result is built directly from an entry and a title, so its actions can be checked
        // without a store or a provider.
        const QList<ResultAction> actions = ClipboardEntryResult(entry, u"x"_s).actions();
        const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        struct Expected {
            QString id, title, symbol;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            QString command;
            // No value means that no confirmation is shown, as for paste and delete; copy and pin
            // do have one.
            std::optional<QString> toast;
        };
        // Compared by index, so the order counts as well. Paste comes first, matching the row's
        // primary action.
        const QList<Expected> expected{
            {u"orv.clipboard.action.paste"_s,
             u"Paste"_s,
             u"arrow.down.doc"_s,
             Qt::Key_Return,
             {},
             u"orv.clipboard.paste"_s,
             std::nullopt},
            {u"orv.clipboard.action.copy"_s, u"Copy"_s, u"doc.on.doc"_s, Qt::Key_C, ctrlShift,
             u"orv.clipboard.copy"_s, u"Copied"_s},
            {u"orv.clipboard.action.pin"_s, pinTitle, pinSymbol, Qt::Key_P, ctrlShift,
             u"orv.clipboard.pin"_s, pinToast},
            {u"orv.clipboard.action.delete"_s, u"Delete"_s, u"trash"_s, Qt::Key_Backspace,
             Qt::ControlModifier, u"orv.clipboard.delete"_s, std::nullopt},
        };
        // Checked before the loop, which indexes both lists by the number of actions.
        QCOMPARE(actions.size(), expected.size());
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const ResultAction& action = actions.at(i);
            QCOMPARE(action.id, expected.at(i).id);
            QCOMPARE(action.title, expected.at(i).title);
            QCOMPARE(action.systemImage, expected.at(i).symbol);
            QCOMPARE(action.shortcut, expected.at(i).key);
            QCOMPARE(action.modifiers, expected.at(i).modifiers);
            QCOMPARE(action.invocation.id, CommandID(expected.at(i).command));
            QCOMPARE(*commandArgument<QUuid>(action.invocation.argument), entry.id);
            QVERIFY(!action.keepsPanelOpen);
            QCOMPARE(action.confirmationToast, expected.at(i).toast);
        }
    }

    // Load more searches again through the model while it is there; leaving
    // the mode goes back to one page.
    void loadMoreAndLeavingTheMode() {
        SearchHarness harness;
        ClipboardStore store(harness.clock);
        // Gives the start-up read up to five seconds to finish, so the entries are added to a
        // store that is done loading.
        QVERIFY(QTest::qWaitFor([&] { return !store.isLoading(); }, 5000));
        for (const ClipboardEntry& entry : numberedTexts(95, newest))
            store.add(entry);
        ClipboardSearchProvider provider(store);

        // Without a model the limit still rises from 40 to 80, but no search starts. The harness's
        // own model was never handed to the provider and has to stay idle.
        provider.loadMore();
        QCOMPARE(provider.loadedCount(), 80);
        QVERIFY(!harness.model.isSearching());

        // A separate model on the heap, so that the test can destroy it while the provider lives
        // on.
        auto model =
            std::make_unique<SearchModel>(harness.contributions, harness.commands, harness.usage,
                                          harness.aliases, harness.settings, harness.clock);
        provider.setSearchModel(model.get());
        provider.loadMore();
        QCOMPARE(provider.loadedCount(), 120);
        // The search has to be under way as soon as loadMore returns; no event loop runs in
        // between.
        QVERIFY(model->isSearching());
        // The provider was given a plain pointer and does not own the model. Once the model is
        // gone, loadMore has to go on counting, here to 160, without reaching for it.
        model.reset();
        drainEventLoop();
        provider.loadMore();
        QCOMPARE(provider.loadedCount(), 160);

        QCoro::waitFor(provider.didExitMode(provider.mode()));
        QCOMPARE(provider.loadedCount(), 40);
        // One page of 40 entries plus the load more row, since 95 entries are more than the reset
        // limit.
        QCOMPARE(QCoro::waitFor(provider.search(SearchQuery({}, provider.mode()))).size(), 41);
    }

    // A text is folded once; a new text under the same id is folded anew.
    void foldedTextsAreKeptByIdAndText() {
        ClipboardSearchTexts texts;
        ClipboardEntry entry = textEntry(u"ÉTÉ\nsecond"_s, newest);
        // QString shares its data between copies, so an equal constData() below means the very
        // same string and no second folding. Holding this copy also keeps its memory from being
        // reused for another string.
        const std::optional<QString> first = texts.foldedText(entry);
        QCOMPARE(first, u"été\nsecond"_s);
        QCOMPARE(texts.title(entry), u"ÉTÉ"_s);
        // The same text: the kept string itself comes back.
        QCOMPARE(texts.foldedText(entry)->constData(), first->constData());

        // The id stays the same while the text changes. A cache that looked at the id alone would
        // still return "été\nsecond" and the old title.
        entry.text = u"Winter"_s;
        QCOMPARE(texts.foldedText(entry), u"winter"_s);
        QCOMPARE(texts.title(entry), u"Winter"_s);

        const ClipboardEntry image = imageEntry(u"A.png"_s, newest);
        // An image yields no value rather than an empty string, which sets it apart from an entry
        // with text to search.
        QCOMPARE(texts.foldedText(image), std::nullopt);
        QCOMPARE(texts.title(image), u"Image"_s);

        // This copy keeps the old string alive past the clearing. Otherwise a newly folded
        // "winter" could land at the freed address and the pointers would be equal by chance.
        const std::optional<QString> kept = texts.foldedText(entry);
        // An empty list keeps nothing, so the next call has to fold the text again although
        // neither the id nor the text has changed.
        texts.keepOnly({});
        QVERIFY(texts.foldedText(entry)->constData() != kept->constData());
    }

private:
    // Set only while a test or data row runs: init fills it and cleanup empties it.
    std::unique_ptr<StoreTestEnvironment> m_environment;
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file,
// and its meta-object code needs to see the full class.
ORV_TEST_MAIN(ClipboardSearchProviderTest)
#include "tst_ClipboardSearchProvider.moc"
