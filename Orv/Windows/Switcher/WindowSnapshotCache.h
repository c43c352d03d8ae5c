// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Windows/Switcher/OpenWindow.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace Orv {

class Clock;

/// The on-screen windows the switcher searches, read at most once per
/// 0.2 s of typing: each keystroke starts a search, and quick typing then
/// shares one list.
///
/// A list is fresh for `ttl` from the start of the request that read it.
/// A stale request reads the list anew through `Enumerate`, on the thread
/// pool; a read under way is not shared, so two stale requests both read,
/// and the list stored last stays. Main thread; the clock must outlive the
/// cache.
class WindowSnapshotCache {
public:
    /// Reads the windows now; runs on the thread pool.
    using Enumerate = std::function<QList<OpenWindow>()>;

    /// How long a list is reused.
    static constexpr std::chrono::milliseconds ttl{200};

    WindowSnapshotCache(Clock& clock, Enumerate enumerate);

    /// The windows: the kept list when it is fresh, else a new one.
    QCoro::Task<QList<OpenWindow>> currentWindows();

private:
    struct Snapshot {
        QList<OpenWindow> windows;
        // When the request that read `windows` started; none before the first.
        std::optional<QDateTime> requestedAt;
    };

    Clock& m_clock;
    Enumerate m_enumerate;
    // Shared with the reads under way, which store their list when they end.
    std::shared_ptr<Snapshot> m_snapshot = std::make_shared<Snapshot>();
};

} // namespace Orv
