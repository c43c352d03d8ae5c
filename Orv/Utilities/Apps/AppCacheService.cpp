// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/AppCacheService.h"

#include "Core/Async/Async.h"
#include "Core/Async/CancellationSource.h"
#include "Utilities/Apps/AppIndexOrder.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace Orv {

namespace {

struct FolderResult {
    AppFolderScan scan;
    QList<AppEntry> index;
};

FolderResult scanFolders(const AppIndexSources& sources) {
    AppFolderScan scan = sources.scanFolders();
    QList<AppEntry> index = dedupeAppEntries(scan.entries);
    return FolderResult{std::move(scan), std::move(index)};
}

void scanExports(const AppIndexSources& sources, const QSet<QString>& maskedIds,
                 const std::shared_ptr<AppScanCollector>& collector) {
    sources.scanExports(maskedIds, *collector);
}

// Ends the watchdog's sleep early once the second scan has returned.
struct EndSignal {
    CancellationSource source;
    void operator()() { source.cancel(); }
};

} // namespace

AppCacheService::AppCacheService(Clock& clock, AppIndexSources sources, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_sources(std::move(sources)) {}

void AppCacheService::refreshInstalledApps(bool force) {
    if (!force && m_lastRefreshAt && !m_installedApps.isEmpty() &&
        m_lastRefreshAt->msecsTo(m_clock.now()) <
            std::chrono::duration_cast<std::chrono::milliseconds>(freshFor).count())
        return;
    if (m_refreshTask.isValid())
        return;
    m_refreshTask =
        startTask([self = QPointer(this), sources = m_sources](CancellationToken token) {
            return refresh(self, sources, std::move(token));
        });
}

QCoro::Task<> AppCacheService::refresh(QPointer<AppCacheService> self, AppIndexSources sources,
                                       CancellationToken token) {
    // Both scans and every sort run on worker threads; this coroutine only
    // publishes, between its awaits, on the main thread. (The futures are
    // made in statements of their own: g++ 12 mishandles lambdas made inside
    // a co_await expression.)
    QFuture<FolderResult> folderScan = QtConcurrent::run(&scanFolders, sources);
    const FolderResult folders = co_await folderScan;
    if (token.isCancelled() || !self)
        co_return;
    self->setInstalledApps(folders.index);

    // The second scan gets the watchdog's time; a scan stuck on a slow file
    // system keeps its thread, but the refresh goes on with what it had read.
    auto collector = std::make_shared<AppScanCollector>();
    CancellationSource scanEnded;
    QFuture<void> exportScan =
        QtConcurrent::run(&scanExports, sources, folders.scan.maskedIds, collector);
    exportScan.then(QCoreApplication::instance(), EndSignal{scanEnded});
    co_await sleep(self->m_clock, exportScanWatchdog, scanEnded.token());
    const QList<AppEntry> exported = collector->stop();
    if (token.isCancelled() || !self)
        co_return;

    QFuture<QList<AppEntry>> merge =
        QtConcurrent::run(&dedupeAppEntries, folders.scan.entries + exported);
    QList<AppEntry> index = co_await merge;
    if (token.isCancelled() || !self)
        co_return;
    self->setInstalledApps(std::move(index));
    self->m_lastRefreshAt = self->m_clock.now();
    self->m_refreshTask = {};
}

void AppCacheService::setInstalledApps(QList<AppEntry> apps) {
    if (apps == m_installedApps)
        return;
    m_installedApps = std::move(apps);
    Q_EMIT installedAppsChanged();
}

} // namespace Orv
