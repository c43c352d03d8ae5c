// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Freedesktop/ApplicationFolders.h"

#include "Core/Storage/XdgBaseDirectories.h"

#include <QDir>

namespace Orv {

namespace {

// Builds two ordered folder lists from the environment, adding a later folder only if its path is
// not listed yet, so the more important position is kept. A variable that is unset, empty or
// relative counts as absent and gives way to its fallback.
QString environmentFolder(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : fallback;
}

} // namespace

ApplicationFolders ApplicationFolders::fromEnvironment() {
    const QString applications = QStringLiteral("/applications");
    ApplicationFolders folders;
    folders.xdg.append(XdgBaseDirectories::dataHome() + applications);
    for (const QString& dataDir : XdgBaseDirectories::dataDirs()) {
        // Cleaned before comparing, so `/usr/share` and `/usr/share/` both give
        // `/usr/share/applications`, added once.
        const QString folder = QDir::cleanPath(dataDir + applications);
        if (!folders.xdg.contains(folder))
            folders.xdg.append(folder);
    }
    const QString exports = QStringLiteral("/exports/share/applications");
    const QStringList exported = {
        environmentFolder("FLATPAK_USER_DIR", XdgBaseDirectories::dataHome() + u"/flatpak") +
            exports,
        environmentFolder("FLATPAK_SYSTEM_DIR", QStringLiteral("/var/lib/flatpak")) + exports,
        QStringLiteral("/var/lib/snapd/desktop/applications"),
    };
    for (const QString& folder : exported) {
        // With `/var/lib/flatpak/exports/share` in `XDG_DATA_DIRS`, that folder keeps its place in
        // `xdg` and is skipped here.
        if (!folders.xdg.contains(folder) && !folders.exported.contains(folder))
            folders.exported.append(folder);
    }
    return folders;
}

} // namespace Orv
