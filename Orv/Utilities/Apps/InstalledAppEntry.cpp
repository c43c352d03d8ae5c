// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/InstalledAppEntry.h"

#include "Core/Files/LastUsedDate.h"

namespace Orv {

// Maps a desktop application to an index entry, taking the last-used date from its executable when
// there is one.
AppEntry appEntryFromDesktopApplication(const DesktopApplication& application) {
    QString bundleIdentifier = application.id;
    // The id must end in ".desktop". `sizeof` counts the closing null, so 9 - 1 = 8 characters go:
    // "firefox.desktop" becomes "firefox".
    bundleIdentifier.chop(qsizetype(sizeof(".desktop") - 1));
    AppEntry entry;
    entry.id = u"installed:" + bundleIdentifier;
    entry.name = application.entry.name;
    entry.bundleIdentifier = bundleIdentifier;
    entry.iconPath = application.path;
    if (application.executable)
        entry.lastUsedDate = lastUsedDate(*application.executable);
    entry.kind = AppKind::installed(QUrl::fromLocalFile(application.path));
    return entry;
}

} // namespace Orv
