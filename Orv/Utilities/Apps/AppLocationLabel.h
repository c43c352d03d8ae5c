// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Orv {

/// Where an installed application's `.desktop` file lies, as a row's
/// subtitle says it; the first rule that holds decides: a path containing
/// "/Setapp/" gives "Setapp"; one Flatpak exports (below a
/// ".../flatpak/exports/share/applications" folder) gives "Flatpak"; one Snap
/// exports (below "/var/lib/snapd/desktop/applications") gives "Snap"; one
/// below the "applications" folder of a system data dir (`dataDirs`) gives
/// "Applications"; a file right in `home` gives "~"; one below `home` gives
/// "~" and the folder's path below it ("~/.local/share/applications" for the
/// user's own entries, "~/Downloads/apps"); any other the full folder path.
/// Paths are compared cleaned. Pure; any thread.
QString bundleLocationLabel(const QString& desktopFilePath, const QString& home,
                            const QStringList& dataDirs);

/// `bundleLocationLabel` with the user's home folder and XDG data dirs.
/// Any thread.
QString bundleLocationLabel(const QString& desktopFilePath);

/// "Used " and `date` relative to `now` in abbreviated units ("Used 2 hr.
/// ago"); "Used now" within a second of `now`. Pure; any thread.
QString lastUsedText(const QDateTime& date, const QDateTime& now);

} // namespace Orv
