// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/AppIndexSources.h"

#include "Platform/Freedesktop/DesktopApplicationScanner.h"
#include "Utilities/Apps/InstalledAppEntry.h"

namespace Orv {

// Builds the two scans of desktop files that fill the application index. Each function captures
// its own copy of the scanner and its folders, so it can run on a worker thread after this call
// has returned. The folder scan yields the masked ids that the export scan then takes.
AppIndexSources AppIndexSources::desktopFolders(ApplicationFolders folders, DesktopLocale locale,
                                                DesktopEntryFilter filter) {
    const DesktopApplicationScanner scanner(std::move(locale), std::move(filter));
    AppIndexSources sources;
    sources.scanFolders = [scanner, xdg = folders.xdg] {
        AppFolderScan scan;
        scan.entries.reserve(2048);
        // Nothing is masked for this first scan, and the callback returns true to go on to the
        // end.
        scan.maskedIds = scanner.scan(xdg, {}, [&scan](const DesktopApplication& application) {
            scan.entries.append(appEntryFromDesktopApplication(application));
            return true;
        });
        return scan;
    };
    sources.scanExports = [scanner, exported = folders.exported](const QSet<QString>& maskedIds,
                                                                 AppScanCollector& collector) {
        scanner.scan(exported, maskedIds, [&collector](const DesktopApplication& application) {
            collector.append(appEntryFromDesktopApplication(application));
            // Checked after the append, so a stop ends the scan at the next application found, not
            // in the middle of a slow read.
            return !collector.isStopped();
        });
    };
    return sources;
}

AppIndexSources AppIndexSources::fromEnvironment() {
    return desktopFolders(ApplicationFolders::fromEnvironment(), DesktopLocale::fromEnvironment(),
                          DesktopEntryFilter::fromEnvironment());
}

} // namespace Orv
