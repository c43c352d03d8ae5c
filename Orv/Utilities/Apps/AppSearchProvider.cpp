// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/AppSearchProvider.h"

#include "Platform/RunningApps.h"
#include "Utilities/Apps/AppCacheService.h"
#include "Utilities/Apps/AppCatalog.h"
#include "Utilities/Apps/AppSearchMerge.h"
#include "Utilities/Apps/AppSearchResult.h"
#include "Utilities/Apps/RunningAppEntry.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QtConcurrent/QtConcurrentRun>

namespace Orv {

namespace {

QList<AppEntry> runningEntries(const RunningApps& apps) {
    QList<AppEntry> running;
    for (const RunningApp& app : apps.runningApps()) {
        if (std::optional<AppEntry> entry = appEntryFromRunningApp(app))
            running.append(std::move(*entry));
    }
    return running;
}

struct Found {
    std::shared_ptr<const AppCatalog> catalog;
    std::vector<FoundApp> apps;
};

// Runs on a worker thread over values only: merges and indexes the lists
// again only when `catalog` was built from others.
Found findApps(std::shared_ptr<const AppCatalog> catalog, QList<AppEntry> running,
               QList<AppEntry> installed, QString lowerQuery) {
    if (!catalog || !catalog->isFor(running, installed))
        catalog = std::make_shared<const AppCatalog>(std::move(running), std::move(installed));
    std::vector<FoundApp> apps = catalog->find(lowerQuery);
    return {std::move(catalog), std::move(apps)};
}

} // namespace

AppSearchProvider::AppSearchProvider(AppCacheService& cache, const RunningApps& apps,
                                     const Clock& clock)
    : m_cache(cache)
    , m_apps(apps)
    , m_clock(clock)
    , m_catalog(std::make_shared<std::shared_ptr<const AppCatalog>>()) {}

QString AppSearchProvider::id() const {
    return QStringLiteral("orv.apps.search");
}

int AppSearchProvider::priority() const {
    return 0;
}

QCoro::Task<SearchResultList> AppSearchProvider::search(SearchQuery query) {
    const QString trimmed = query.raw().trimmed();
    if (trimmed.isEmpty())
        co_return {};
    m_cache.refreshInstalledApps(false);
    // The services are the application's and outlive the search; only
    // values cross to the worker, and the catalog comes back through a slot
    // the search shares with the provider.
    const Clock& clock = m_clock;
    const std::shared_ptr<std::shared_ptr<const AppCatalog>> catalog = m_catalog;
    AppCacheService& cache = m_cache;
    const RunningApps& apps = m_apps;
    // A search typed while the launch's first scan still reads the folders
    // waits for it: an index not read yet is no answer to give.
    if (!cache.isIndexRead())
        co_await qCoro(&cache, &AppCacheService::indexRead);
    // The future is made before the await: g++ 12 mishandles temporaries
    // made inside a co_await expression.
    QFuture<Found> future = QtConcurrent::run(findApps, *catalog, runningEntries(apps),
                                              cache.installedApps(), trimmed.toLower());
    Found found = co_await future;
    *catalog = std::move(found.catalog);
    SearchResultList results;
    results.reserve(qsizetype(found.apps.size()));
    for (FoundApp& app : found.apps) {
        results.append(std::make_shared<AppSearchResult>(
            std::move(app.entry), clock, AppSearchResult::KnownScore{query.raw(), app.score}));
    }
    co_return results;
}

} // namespace Orv
