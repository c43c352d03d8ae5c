// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Freedesktop/ApplicationFolders.h"
#include "Platform/Freedesktop/DesktopEntryFilter.h"
#include "Platform/Freedesktop/DesktopLocale.h"
#include "Utilities/Apps/AppFolderScan.h"
#include "Utilities/Apps/AppScanCollector.h"

#include <functional>

namespace Orv {

/// Where `AppCacheService` finds installed applications: two scans, each run
/// on a worker thread. Tests put functions of their own here. Plain value;
/// made on any thread.
struct AppIndexSources {
    /// The first source: the XDG application folders.
    std::function<AppFolderScan()> scanFolders;
    /// The second source: the exported folders of Flatpak and Snap. Appends
    /// what it finds to the collector, leaves out `maskedIds`, and ends soon
    /// after the collector is stopped.
    std::function<void(const QSet<QString>& maskedIds, AppScanCollector& collector)> scanExports;

    /// The scans of the `.desktop` files in `folders`, read for `locale` and
    /// kept when `filter` finds them launchable. Any thread.
    static AppIndexSources desktopFolders(ApplicationFolders folders, DesktopLocale locale,
                                          DesktopEntryFilter filter);

    /// `desktopFolders` with the folders, language and desktop of the
    /// environment, as it is now. Main thread.
    static AppIndexSources fromEnvironment();
};

} // namespace Orv
