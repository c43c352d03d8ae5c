// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/AppSearchProvider.h"

#include "Platform/RunningApps.h"
#include "Utilities/Apps/AppCacheService.h"
#include "Utilities/Apps/AppSearchMerge.h"
#include "Utilities/Apps/AppSearchResult.h"
#include "Utilities/Apps/RunningAppEntry.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace Orv {

namespace {

// Runs on a worker thread over values only; `apps` may be read from any thread.
QList<AppEntry> findApps(const RunningApps* apps, QList<AppEntry> installed, QString lowerQuery) {
    QList<AppEntry> running;
    for (const RunningApp& app : apps->runningApps()) {
        if (std::optional<AppEntry> entry = appEntryFromRunningApp(app))
            running.append(std::move(*entry));
    }
    return rankAppEntries(mergeRunningAndInstalledApps(running, installed), lowerQuery);
}

} // namespace

AppSearchProvider::AppSearchProvider(AppCacheService& cache, const RunningApps& apps,
                                     const Clock& clock)
    : m_cache(cache)
    , m_apps(apps)
    , m_clock(clock) {}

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
    // values cross to the worker.
    const Clock& clock = m_clock;
    // The future is made before the await: g++ 12 mishandles temporaries
    // made inside a co_await expression.
    QFuture<QList<AppEntry>> future =
        QtConcurrent::run(findApps, &m_apps, m_cache.installedApps(), trimmed.toLower());
    const QList<AppEntry> found = co_await future;
    SearchResultList results;
    results.reserve(found.size());
    for (const AppEntry& entry : found)
        results.append(std::make_shared<AppSearchResult>(entry, clock));
    co_return results;
}

} // namespace Orv
