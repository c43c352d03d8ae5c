// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchProvider.h"

namespace Orv {

class QuicklinkStore;

/// "orv.quicklinks" (priority 36), asked at the root only. For the query
/// trimmed, first match wins:
/// 1. it holds a space and the part before the first one is a keyword: that
///    link alone, with the rest, trimmed of spaces and tabs, as its argument;
/// 2. the whole query is a keyword: that link alone;
/// 3. every link whose lower-cased name contains the lower-cased query, in
///    the user's order.
/// Keywords are looked up as `QuicklinkStore::linkForKeyword` does. An empty
/// query lists nothing. Main thread only.
class QuicklinksProvider final : public SearchProvider {
public:
    /// Searches `store`, which must outlive it.
    explicit QuicklinksProvider(const QuicklinkStore& store);

    /// "orv.quicklinks".
    QString id() const override;
    /// 36.
    int priority() const override;
    QCoro::Task<SearchResultList> search(SearchQuery query) override;

private:
    const QuicklinkStore& m_store;
};

} // namespace Orv
