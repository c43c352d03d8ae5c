// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/RunningAppEntry.h"

namespace Orv {

// Copies a running application into a launcher entry, leaving the bundle identifier and icon path
// at their defaults when their source strings are empty.
std::optional<AppEntry> appEntryFromRunningApp(const RunningApp& app) {
    if (app.name.isEmpty())
        return std::nullopt;
    AppEntry entry;
    // Without a desktop id the pid tells entries apart: pid 42 gives "running:pid:42".
    entry.id = app.desktopID.isEmpty() ? QString(u"running:pid:" + QString::number(app.pid))
                                       : QString(u"running:" + app.desktopID);
    entry.name = app.name;
    if (!app.desktopID.isEmpty())
        entry.bundleIdentifier = app.desktopID;
    if (!app.desktopFilePath.isEmpty())
        entry.iconPath = app.desktopFilePath;
    entry.kind = AppKind::running(app.pid);
    return entry;
}

} // namespace Orv
