// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/InstalledAppEntry.h"

#include "Core/Files/LastUsedDate.h"
#include "Platform/DesktopEntryFilter.h"
#include "Platform/DesktopExecLine.h"

namespace Orv {

// Builds an app entry from an installed desktop application, dating its last use by the executable
// its Exec line starts.
AppEntry appEntryFromDesktopApplication(const DesktopApplication& application) {
    QString bundleIdentifier = application.id;
    // `sizeof` counts the closing null, hence 9 - 1 = 8 characters: "editor.desktop" becomes
    // "editor". `chop` does not look at what it cuts, so the id must end in the suffix.
    bundleIdentifier.chop(qsizetype(sizeof(".desktop") - 1));
    AppEntry entry;
    entry.id = u"installed:" + bundleIdentifier;
    entry.name = application.entry.name;
    entry.bundleIdentifier = bundleIdentifier;
    entry.iconPath = application.path;
    if (const std::optional<QString> program = desktopExecProgram(application.entry.exec)) {
        if (const std::optional<QString> executable = DesktopEntryFilter::findExecutable(*program))
            entry.lastUsedDate = lastUsedDate(*executable);
    }
    entry.kind = AppKind::installed(QUrl::fromLocalFile(application.path));
    return entry;
}

} // namespace Orv
