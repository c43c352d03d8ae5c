// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/TaskHandle.h"
#include "Core/Search/UsageCodec.h"
#include "Utilities/Apps/AppEntry.h"
#include "Utilities/Apps/AppIndexSources.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <optional>

namespace Orv {

class Clock;
class UsageRecorder;

/// The index of installed applications, kept in memory for the whole run.
///
/// A refresh scans the XDG application folders on a worker thread and
/// publishes what it found, then scans the folders Flatpak and Snap export to
/// (given at most `exportScanWatchdog` before what was read so far is used)
/// and publishes the merged list. After a complete refresh the index is fresh
/// for `freshFor`; an empty index is never fresh.
///
/// An entry's `lastUsedDate` is when the user last ran it through Orv, as
/// the usage record the service follows (`followUsage`) has it under the
/// entry's usage key, its id; without a record it has none. The index order
/// follows those dates, and a new use re-orders it at once. Main thread only.
class AppCacheService final : public QObject {
    Q_OBJECT

public:
    /// How long a complete refresh keeps the index fresh.
    static constexpr std::chrono::seconds freshFor{600};
    /// How long the second scan may take before the refresh goes on without it.
    static constexpr std::chrono::milliseconds exportScanWatchdog{2000};

    /// `clock` times freshness and the watchdog; it must outlive the service
    /// and any refresh the service started.
    explicit AppCacheService(Clock& clock, AppIndexSources sources, QObject* parent = nullptr);

    /// The index: installed entries, de-duplicated, in index order.
    const QList<AppEntry>& installedApps() const { return m_installedApps; }

    /// Starts a refresh and returns at once, unless one runs or, when `force`
    /// is false, the index is fresh. A forced refresh never interrupts or
    /// queues behind a running one.
    void refreshInstalledApps(bool force);

    /// Dates the entries by `usage` from now on, which must outlive the
    /// service; re-dates the index now and after every change of it.
    void followUsage(const UsageRecorder& usage);

    /// The refresh that runs now; an empty handle when none runs.
    const TaskHandle<>& refreshTask() const { return m_refreshTask; }

    /// Whether a refresh has published its scan of the application folders:
    /// until then an empty index means "not read yet", not "none installed".
    bool isIndexRead() const { return m_indexRead; }

    /// When the last complete refresh ended; none before the first one ends.
    const std::optional<QDateTime>& lastRefreshAt() const { return m_lastRefreshAt; }

Q_SIGNALS:
    /// `installedApps` changed; a publish of an equal list sends nothing.
    void installedAppsChanged();
    /// `isIndexRead` turned true, once.
    void indexRead();

private:
    static QCoro::Task<> refresh(QPointer<AppCacheService> self, AppIndexSources sources,
                                 std::optional<UsageCodec::Stats> usage, CancellationToken token);
    void setInstalledApps(QList<AppEntry> apps);
    // What dates the entries; none while no usage record is followed.
    std::optional<UsageCodec::Stats> usageStats() const;

    Clock& m_clock;
    AppIndexSources m_sources;
    QPointer<const UsageRecorder> m_usage;
    QList<AppEntry> m_installedApps;
    bool m_indexRead = false;
    TaskHandle<> m_refreshTask;
    std::optional<QDateTime> m_lastRefreshAt;
};

} // namespace Orv
