// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Switcher/WindowSwitcherProvider.h"

#include "Core/Matching/GraphemeBoundaries.h"
#include "Platform/AppWindows.h"
#include "Platform/RunningApps.h"
#include "Windows/Switcher/WindowSwitchResult.h"

namespace Orv {

// Answers a query with rows for the open windows that contain it. The constructor gives the cache
// a closure that lists the windows; a search awaits that list, has the shared rows matched to it
// and keeps those that contain the text. The closure holds bare pointers to the window and
// application services, so both must outlive the cache and any search still holding it.
WindowSwitcherProvider::WindowSwitcherProvider(WindowSwitcherServices services)
    : m_cache(std::make_shared<WindowSnapshotCache>(
          services.clock, [appWindows = &services.appWindows, runningApps = &services.runningApps,
                           ownPid = services.ownPid] {
              // Both lists are snapshots their owners keep: reading them
              // here, off the main thread, never waits on the display.
              return enumerateWindows(appWindows->windows(), runningApps->runningApps(), ownPid);
          })) {}

QString WindowSwitcherProvider::id() const {
    return QStringLiteral("orv.windowSwitcher");
}

int WindowSwitcherProvider::priority() const {
    return 32;
}

QCoro::Task<SearchResultList> WindowSwitcherProvider::search(SearchQuery query) {
    const QString typed = query.raw().trimmed().toLower();
    if (GraphemeBoundaries(typed).count() < minQueryLength)
        co_return {};
    // Copied before the co_await: the provider may be gone on resumption, so no member is read
    // after it.
    const std::shared_ptr<WindowSnapshotCache> cache = m_cache;
    const std::shared_ptr<SwitcherRows> kept = m_rows;
    const QList<OpenWindow> windows = co_await cache->currentWindows();
    SearchResultList results;
    for (const SwitcherRows::Row& row : kept->rowsFor(windows)) {
        if (row.title.contains(typed) || row.ownerName.contains(typed) ||
            row.desktopID.contains(typed))
            results.append(row.result);
    }
    co_return results;
}

} // namespace Orv
