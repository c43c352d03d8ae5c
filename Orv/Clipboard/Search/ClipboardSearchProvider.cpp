// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Search/ClipboardSearchProvider.h"

#include "Clipboard/ClipboardLogging.h"
#include "Clipboard/History/ClipboardStore.h"
#include "Clipboard/Search/ClipboardEntryResult.h"
#include "Clipboard/Search/ClipboardSearchTexts.h"
#include "Core/Search/ModeKeywordMatch.h"
#include "Core/Search/SearchModel.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <vector>

namespace Orv {

using namespace Qt::StringLiterals;

// Serves the clipboard history to the launcher's search, as one row at the root and as a full
// listing inside the Clipboard mode. A search that needs the history first lets the store finish
// its start-up read. In the mode it then hands a copy of the entry list to a worker, where
// orderEntries filters and sorts positions, and makeResults turns the listing into rows after the
// wait. The shared ClipboardSearchTexts outlives single searches, so folded texts, titles and the
// last matches carry over from key to key. The loaded count grows with loadMore, limits just the
// listing without typed text and resets on leaving the mode.
ClipboardSearchProvider::Listing
ClipboardSearchProvider::orderEntries(const QList<ClipboardEntry>& entries, const QString& needle,
                                      qsizetype loadedCount, ClipboardSearchTexts& texts) {
    const QString folded = ClipboardSearchTexts::fold(needle);
    std::vector<qsizetype> kept;
    kept.reserve(size_t(entries.size()));
    // Without typed text every entry is kept, images included, and the remembered matches are
    // neither read nor replaced.
    if (folded.isEmpty()) {
        for (qsizetype index = 0; index < entries.size(); ++index)
            kept.push_back(index);
    } else {
        // A letter typed after the last search only narrows it: the entries
        // that did not contain the shorter text are not read again.
        const std::optional<QList<qsizetype>> candidates = texts.candidates(entries, folded);
        // Stays in entry order, unlike kept, which is sorted below, because these positions narrow
        // the next search. If "cl" matched 0, 3 and 7, a following "cli" over the same list tests
        // just those three.
        QList<qsizetype> matched;
        const auto test = [&](qsizetype index) {
            // Images have no text and never match a typed text; files match
            // on their path.
            if (texts.contains(entries.at(index), folded)) {
                matched.append(index);
                kept.push_back(index);
            }
        };
        if (candidates) {
            for (const qsizetype index : *candidates)
                test(index);
        } else {
            for (qsizetype index = 0; index < entries.size(); ++index)
                test(index);
        }
        // Cached texts of entries gone from the history are let go here, so the cache shrinks on a
        // typed search, not on an empty one.
        texts.keepOnly(entries);
        texts.rememberMatches(entries, folded, std::move(matched));
    }
    // Sorts positions, so no entry is moved or copied. A pinned entry from 9:00 comes before
    // unpinned ones from 12:00 and 11:00. Entries equal in pin state and time stay in history
    // order, since the sort is stable.
    std::stable_sort(kept.begin(), kept.end(), [&entries](qsizetype left, qsizetype right) {
        const ClipboardEntry& a = entries.at(left);
        const ClipboardEntry& b = entries.at(right);
        if (a.pinned != b.pinned)
            return a.pinned;
        return a.createdAt > b.createdAt;
    });

    Listing listing;
    // Held so that the positions in shown stay valid even if the store's history changes
    // meanwhile.
    listing.entries = entries;
    // A typed search lists every match, whatever the loaded count. With no text and 100 entries, a
    // count of 40 shows 40 and reports more, 80 shows 80 and reports more, and 120 shows all 100
    // with hasMore false.
    listing.hasMore = folded.isEmpty() && loadedCount < qsizetype(kept.size());
    const size_t used = listing.hasMore ? size_t(loadedCount) : kept.size();
    listing.shown.reserve(qsizetype(used));
    // Titles are fetched after the cut, so entries left out of the listing cost nothing here.
    for (size_t i = 0; i < used; ++i)
        listing.shown.append({kept[i], texts.title(entries.at(kept[i]))});
    return listing;
}

ModeEntry ClipboardSearchProvider::modeEntry(LauncherMode mode, qsizetype entryCount) {
    return {
        .id = u"orv.clipboard.entry"_s,
        .title = u"Clipboard History"_s,
        .subtitle = entryCount == 0 ? u"Empty"_s : QString::number(entryCount) + u" items"_s,
        .icon = ResultIcon::systemSymbol(u"doc.on.clipboard.fill"_s),
        .mode = std::move(mode),
        .rendererKey = QString(entryRendererKey),
        .row = {.title = u"Clipboard History"_s,
                .hint = u"Press Tab to browse pasted text, files, and images"_s},
    };
}

LoadMore ClipboardSearchProvider::loadMoreRow() {
    return {
        .id = u"orv.clipboard.loadMore"_s,
        .title = u"Loading more…"_s,
        .subtitle = u"Scroll to reveal older clipboard entries"_s,
        .icon = ResultIcon::systemSymbol(u"arrow.down.circle"_s),
        .invocation = {CommandID(u"orv.clipboard.loadMore"_s), std::nullopt},
        .actionTitle = u"Load More"_s,
        .rendererKey = QString(loadMoreRendererKey),
        .row = {.label = u"Scroll to load more…"_s},
    };
}

SearchResultList ClipboardSearchProvider::makeResults(const Listing& listing) {
    SearchResultList results;
    results.reserve(listing.shown.size() + (listing.hasMore ? 1 : 0));
    for (const Listing::Shown& shown : listing.shown)
        results.append(
            std::make_shared<ClipboardEntryResult>(listing.entries.at(shown.index), shown.title));
    if (listing.hasMore)
        results.append(std::make_shared<LoadMoreResult>(loadMoreRow()));
    return results;
}

SearchResultList ClipboardSearchProvider::listEntries(const QList<ClipboardEntry>& entries,
                                                      const QString& needle, qsizetype loadedCount,
                                                      ClipboardSearchTexts& texts) {
    return makeResults(orderEntries(entries, needle, loadedCount, texts));
}

ClipboardSearchProvider::ClipboardSearchProvider(ClipboardStore& store)
    : m_store(store)
    , m_mode(makeMode())
    , m_texts(std::make_shared<ClipboardSearchTexts>()) {}

ClipboardSearchProvider::~ClipboardSearchProvider() = default;

LauncherMode ClipboardSearchProvider::makeMode() {
    LauncherMode mode;
    // isInMode compares against this id, so it has to stay equal to providerID for search to list
    // the history.
    mode.id = providerID;
    mode.displayName = u"Clipboard"_s;
    mode.icon = ResultIcon::systemSymbol(u"doc.on.clipboard.fill"_s);
    mode.placeholder = u"Search clipboard…"_s;
    mode.ownerProviderID = providerID;
    mode.multilineInput = false;
    return mode;
}

void ClipboardSearchProvider::setSearchModel(SearchModel* model) {
    m_searchModel = model;
}

// The larger count takes effect at the next search, which orders the whole list again from the
// start. With no model set, it just waits for that search.
void ClipboardSearchProvider::loadMore() {
    m_loadedCount += pageSize;
    if (m_searchModel)
        m_searchModel->scheduleSearch();
}

QString ClipboardSearchProvider::id() const {
    return providerID;
}

int ClipboardSearchProvider::priority() const {
    return 35;
}

bool ClipboardSearchProvider::isInMode(const SearchQuery& query) {
    return query.mode() && query.mode()->id == providerID;
}

bool ClipboardSearchProvider::namesMode(const QString& typed) {
    return matchesModeKeyword(typed, {u"clipboard"_s});
}

// Mirrors the waits in search: a listing in the mode goes through a worker, and at the root there
// is a wait only when the text names the mode while the store is loading. Other root text gets its
// empty answer at once.
bool ClipboardSearchProvider::answersFromMemory(const SearchQuery& query) const {
    return !isInMode(query) && !(m_store.isLoading() && namesMode(query.raw().trimmed()));
}

QCoro::Task<SearchResultList> ClipboardSearchProvider::search(SearchQuery query) {
    const QString typed = query.raw().trimmed();
    if (isInMode(query)) {
        // The wait comes before the copies below, so they hold the history with its start-up read
        // merged in.
        co_await historyRead();
        // Copies: the worker never sees the store, and the frame never
        // touches the provider after the wait.
        const qsizetype total = m_store.entries().size();
        // QList copies share their storage, so the capture copies no entry. ClipboardSearchTexts
        // also recognises an unchanged history by that storage.
        QFuture<Listing> ordering = QtConcurrent::run(
            [entries = m_store.entries(), typed, loadedCount = m_loadedCount, texts = m_texts] {
                return orderEntries(entries, typed, loadedCount, *texts);
            });
        const Listing listing = co_await ordering;
        // The rows are made here, in this thread's memory: made on the
        // worker, each would be freed here one by one into the worker's
        // heap, under its lock, when the next search replaces them.
        SearchResultList results = makeResults(listing);
        // Counts only: what a page holds, for tracing paging (orv.clipboard.debug).
        qCDebug(lcClipboard).noquote()
            << QStringLiteral("orv: clipboard mode lists %1 rows of %2 entries")
                   .arg(results.size())
                   .arg(total);
        co_return results;
    }
    // Decided before any wait, so that root text meant for other providers is not held up by the
    // history read.
    if (!namesMode(typed))
        co_return SearchResultList{};
    // The row's subtitle counts the entries; without the wait it could say "Empty" for a history
    // still being read.
    co_await historyRead();
    co_return SearchResultList{
        std::make_shared<ModeEntryResult>(modeEntry(m_mode, m_store.entries().size()))};
}

// Awaits the signal only while loading. Awaiting it at other times could hang the search, as no
// further change may follow.
QCoro::Task<> ClipboardSearchProvider::historyRead() const {
    // Opened while the start-up read of the history runs, the list waits for
    // it: an empty list then would say no copy was ever kept.
    if (m_store.isLoading())
        co_await qCoro(&m_store, &ClipboardStore::loadingChanged);
}

// A search that overlaps this worker may fold the same entry a second time, which costs time but
// gives the same text. Entries merged in after this point are folded by the first search that
// tests them.
QCoro::Task<> ClipboardSearchProvider::didEnterMode(LauncherMode) {
    // Not awaited: the folding only spares the first typed letter the wait.
    (void)QtConcurrent::run([entries = m_store.entries(), texts = m_texts] {
        for (const ClipboardEntry& entry : entries) {
            (void)texts->foldedText(entry);
            (void)texts->title(entry);
        }
    });
    co_return;
}

// Without the reset, the next visit to the mode would open with all the pages loaded during this
// one.
QCoro::Task<> ClipboardSearchProvider::didExitMode(LauncherMode) {
    m_loadedCount = pageSize;
    co_return;
}

} // namespace Orv
