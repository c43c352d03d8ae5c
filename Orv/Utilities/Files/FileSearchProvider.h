// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchProvider.h"

namespace Orv {

class Clock;
class FileIndex;

/// Finds files and folders in the home folder by name through the
/// desktop's file index, and a standard folder (Documents, Downloads …)
/// named in English or Spanish. At most 20 rows: the named folder, then the
/// most recently used of what the index found. Keeps no state between
/// searches. Main thread only; the index is asked on a worker thread.
class FileSearchProvider final : public SearchProvider {
public:
    /// How many paths all the query's variants together read from the index.
    static constexpr int indexBudget = 200;
    /// How many rows a search returns at most.
    static constexpr int resultLimit = 20;

    /// Searches `index`; `clock` dates the rows. Both must outlive the
    /// provider, its rows and its searches.
    FileSearchProvider(const FileIndex& index, const Clock& clock);

    /// "orv.files".
    QString id() const override;
    /// 30.
    int priority() const override;
    /// Nothing for a query shorter than 2 characters once trimmed (the index
    /// is not asked). Otherwise the folder the query names
    /// (`folderNamedBy`), then the `resultLimit` (less one with a folder)
    /// most recently used paths below home that the index finds for the
    /// query's variants within `indexBudget` and that are searchable, the
    /// folder itself left out. The mode is not looked at.
    QCoro::Task<SearchResultList> search(SearchQuery query) override;
    /// True when the index is not asked: a query too short, or an index that
    /// cannot be asked (its notice row is the answer).
    bool answersFromMemory(const SearchQuery& query) const override;

private:
    // Whether `trimmed` is too short to ask the index for.
    static bool isTooShort(const QString& trimmed);

    const FileIndex& m_index;
    const Clock& m_clock;
};

} // namespace Orv
