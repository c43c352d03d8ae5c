// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Clipboard/History/ClipboardEntry.h"
#include "Core/Search/LoadMoreResult.h"
#include "Core/Search/ModeEntryResult.h"
#include "Core/Search/SearchProvider.h"

#include <QLatin1String>
#include <QPointer>

#include <memory>

namespace Orv {

class ClipboardSearchTexts;
class ClipboardStore;
class SearchModel;

/// "orv.clipboard" (priority 35): owns the Clipboard mode. At the root it
/// offers the "Clipboard History" row while the typed text is a beginning of
/// the word "clipboard"; inside its mode it lists the history, pinned entries
/// first, then newest first, filtered by the typed text, 40 at a time while
/// nothing is typed.
///
/// The mode's filtering and sorting run on a worker thread over a copy of
/// the entries; the texts they compare are folded once per entry and kept.
/// One instance for the whole run; main thread only.
class ClipboardSearchProvider final : public SearchProvider {
public:
    /// The provider's (and its mode's) id.
    static constexpr QLatin1String providerID{"orv.clipboard"};
    /// The renderer keys of the root row, an entry row and the load-more row.
    static constexpr QLatin1String entryRendererKey{"orvClipboardEntry"};
    static constexpr QLatin1String rowRendererKey{"orvClipboardRow"};
    static constexpr QLatin1String loadMoreRendererKey{"orvClipboardLoadMore"};
    /// How many entries the empty query lists at first, and how many more
    /// each load more adds.
    static constexpr qsizetype pageSize = 40;

    /// A provider over `store`, which must outlive it.
    explicit ClipboardSearchProvider(ClipboardStore& store);
    ~ClipboardSearchProvider() override;

    /// The Clipboard mode: "Clipboard", the "doc.on.clipboard.fill" symbol,
    /// the placeholder "Search clipboard…", owned by this provider, no key
    /// bindings, one line.
    static LauncherMode makeMode();

    /// The root row "Clipboard History" entering `mode`, matched by "N items"
    /// ("1 items" too, "Empty" for none) over a history of `entryCount`
    /// entries; it is drawn by the kit's row under `entryRendererKey`, with
    /// the hint "Press Tab to browse pasted text, files, and images".
    static ModeEntry modeEntry(LauncherMode mode, qsizetype entryCount);
    /// The last row of the empty-query listing while older entries are left
    /// out: "Loading more…" runs "orv.clipboard.loadMore" ("Load More"),
    /// drawn as "Scroll to load more…" under `loadMoreRendererKey`.
    static LoadMore loadMoreRow();

    /// The mode the root row enters.
    const LauncherMode& mode() const { return m_mode; }

    /// How many entries the empty query lists: 40, plus 40 per load more
    /// since the mode was last left.
    qsizetype loadedCount() const { return m_loadedCount; }

    /// The model load more searches again; held weakly. None until the
    /// panel exists.
    void setSearchModel(SearchModel* model);

    /// Lists 40 more entries and, while the model is there, searches again.
    void loadMore();

    /// What a listing shows: entries of a snapshot of the history, in
    /// order, with their titles, and whether older entries are left out.
    struct Listing {
        struct Shown {
            qsizetype index = 0; ///< The entry's position in `entries`.
            QString title;       ///< Its display title.
        };
        QList<ClipboardEntry> entries;
        QList<Shown> shown;
        bool hasMore = false;
    };

    /// The mode's filtering and sorting of `entries` for `needle` (the
    /// typed text, trimmed): the matching entries, pinned first, then
    /// newest, and with an empty needle only the first `loadedCount`. What
    /// the mode's search runs on a worker; any thread.
    static Listing orderEntries(const QList<ClipboardEntry>& entries, const QString& needle,
                                qsizetype loadedCount, ClipboardSearchTexts& texts);

    /// The rows of `listing`: an entry's row for each shown entry, then the
    /// load-more row while older entries are left out. The thread that will
    /// drop the rows makes them.
    static SearchResultList makeResults(const Listing& listing);

    /// Both: the mode's listing of `entries` for `needle`, on one thread.
    static SearchResultList listEntries(const QList<ClipboardEntry>& entries, const QString& needle,
                                        qsizetype loadedCount, ClipboardSearchTexts& texts);

    /// "orv.clipboard".
    QString id() const override;
    /// 35.
    int priority() const override;
    /// Inside the Clipboard mode: the listing (`ClipboardEntryResult`s, then
    /// a `ClipboardLoadMoreResult` when older entries are left out). At the
    /// root: the `modeEntry` row when the text matches the mode keyword
    /// "clipboard" (`matchesModeKeyword`); else nothing.
    /// Both wait for the history read at start.
    QCoro::Task<SearchResultList> search(SearchQuery query) override;
    /// At the root, unless the mode entry row waits for the history read.
    bool answersFromMemory(const SearchQuery& query) const override;
    /// Starts folding the history's texts on a worker, ahead of the first
    /// typed letter.
    QCoro::Task<> didEnterMode(LauncherMode mode) override;
    /// Back to listing 40.
    QCoro::Task<> didExitMode(LauncherMode mode) override;

private:
    /// Whether `query` is asked inside the Clipboard mode.
    static bool isInMode(const SearchQuery& query);
    /// Whether the root text `typed` (trimmed) names the mode.
    static bool namesMode(const QString& typed);
    /// Ends once the store's start-up read of the history is merged in.
    QCoro::Task<> historyRead() const;

    ClipboardStore& m_store;
    LauncherMode m_mode;
    QPointer<SearchModel> m_searchModel;
    qsizetype m_loadedCount = pageSize;
    // Shared with the workers still filtering when the provider goes.
    std::shared_ptr<ClipboardSearchTexts> m_texts;
};

} // namespace Orv
