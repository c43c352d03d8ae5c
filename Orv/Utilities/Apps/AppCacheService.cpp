// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/AppCacheService.h"

#include "Core/Async/Async.h"
#include "Core/Async/CancellationSource.h"
#include "Core/Search/UsageRecorder.h"
#include "Utilities/Apps/AppIndexOrder.h"

#include <QCoro/QCoroFuture>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <utility>

namespace Orv {

namespace {

struct FolderResult {
    AppFolderScan scan;
    QList<AppEntry> index;
};

// Each entry's last use through Orv, by its usage key (its id); none
// without a record. Without a usage record to follow, entries keep the date
// they were scanned with.
QList<AppEntry> datedByUsage(QList<AppEntry> entries,
                             const std::optional<UsageCodec::Stats>& usage) {
    if (!usage)
        return entries;
    for (AppEntry& entry : entries) {
        const auto record = usage->constFind(entry.id);
        entry.lastUsedDate =
            record == usage->cend() ? std::nullopt : std::optional(record->lastUsed);
    }
    return entries;
}

FolderResult scanFolders(const AppIndexSources& sources,
                         const std::optional<UsageCodec::Stats>& usage) {
    AppFolderScan scan = sources.scanFolders();
    scan.entries = datedByUsage(std::move(scan.entries), usage);
    QList<AppEntry> index = dedupeAppEntries(scan.entries);
    return FolderResult{std::move(scan), std::move(index)};
}

QList<AppEntry> mergeScans(const QList<AppEntry>& folderEntries, const QList<AppEntry>& exported,
                           const std::optional<UsageCodec::Stats>& usage) {
    return dedupeAppEntries(folderEntries + datedByUsage(exported, usage));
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
    m_refreshTask = startTask([self = QPointer(this), sources = m_sources,
                               usage = usageStats()](CancellationToken token) {
        return refresh(self, sources, usage, std::move(token));
    });
}

void AppCacheService::followUsage(const UsageRecorder& usage) {
    if (m_usage)
        disconnect(m_usage, nullptr, this, nullptr);
    m_usage = &usage;
    const auto redate = [this] {
        setInstalledApps(sortAppEntries(datedByUsage(m_installedApps, usageStats())));
    };
    connect(&usage, &UsageRecorder::statsChanged, this, redate);
    redate();
}

std::optional<UsageCodec::Stats> AppCacheService::usageStats() const {
    return m_usage ? std::optional(m_usage->stats()) : std::nullopt;
}

QCoro::Task<> AppCacheService::refresh(QPointer<AppCacheService> self, AppIndexSources sources,
                                       std::optional<UsageCodec::Stats> usage,
                                       CancellationToken token) {
    // Both scans and every sort run on worker threads; this coroutine only
    // publishes, between its awaits, on the main thread. (The futures are
    // made in statements of their own: g++ 12 mishandles lambdas made inside
    // a co_await expression.)
    QFuture<FolderResult> folderScan = QtConcurrent::run(&scanFolders, sources, usage);
    const FolderResult folders = co_await folderScan;
    if (token.isCancelled() || !self)
        co_return;
    self->setInstalledApps(folders.index);
    if (!std::exchange(self->m_indexRead, true))
        Q_EMIT self->indexRead();

    // The second scan gets the watchdog's time; a scan stuck on a slow file
    // system keeps its thread, but the refresh goes on with what it had read.
    auto collector = std::make_shared<AppScanCollector>();
    CancellationSource scanEnded;
    // A watcher, not `then`: Qt 6.4 can run a continuation twice when the
    // future finishes while it is being attached, and the second run crashes.
    QFutureWatcher<void> exportScanWatcher;
    QObject::connect(&exportScanWatcher, &QFutureWatcherBase::finished, &exportScanWatcher,
                     EndSignal{scanEnded});
    exportScanWatcher.setFuture(
        QtConcurrent::run(&scanExports, sources, folders.scan.maskedIds, collector));
    co_await sleep(self->m_clock, exportScanWatchdog, scanEnded.token());
    const QList<AppEntry> exported = collector->stop();
    if (token.isCancelled() || !self)
        co_return;

    QFuture<QList<AppEntry>> merge =
        QtConcurrent::run(&mergeScans, folders.scan.entries, exported, usage);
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
