// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchProvider.h"

namespace Orv {

class AppCacheService;
class Clock;
class RunningApps;

/// Finds applications by name: the running ones and the installed ones of
/// the index, merged so a running application hides its installed entry.
/// A blank query asks nothing; any other asks the index for an unforced
/// refresh and ranks the applications on a worker thread. Main thread only.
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
};

} // namespace Orv
