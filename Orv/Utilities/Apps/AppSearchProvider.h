// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchProvider.h"

#include <memory>

namespace Orv {

class AppCacheService;
class AppCatalog;
class Clock;
class RunningApps;

/// Finds applications by name: the running ones and the installed ones of
/// the index, merged so a running application hides its installed entry.
/// A blank query asks nothing; any other asks the index for an unforced
/// refresh and ranks the applications on a worker thread, over an
/// `AppCatalog` kept from search to search and built again only when the
/// running or the installed applications changed. Main thread only.
class AppSearchProvider final : public SearchProvider {
public:
    /// Reads `cache` and `apps`; `clock` dates the rows. All must outlive
    /// the provider and its rows.
    AppSearchProvider(AppCacheService& cache, const RunningApps& apps, const Clock& clock);

    /// "orv.apps.search".
    QString id() const override;
    /// 0.
    int priority() const override;
    QCoro::Task<SearchResultList> search(SearchQuery query) override;

private:
    AppCacheService& m_cache;
    const RunningApps& m_apps;
    const Clock& m_clock;
    // The catalog of the last search; shared with the searches, which may
    // end after the provider.
    std::shared_ptr<std::shared_ptr<const AppCatalog>> m_catalog;
};

} // namespace Orv
