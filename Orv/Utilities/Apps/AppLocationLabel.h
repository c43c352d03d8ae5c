// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Orv {

/// Where an installed application's `.desktop` file lies, as a row's
/// subtitle says it; the first rule that holds decides: a path containing
/// "/Setapp/" gives "Setapp"; one below the "applications" folder of a
/// system data dir (`dataDirs`) gives "Applications"; one below
/// `dataHome`'s "applications" folder gives "~/Applications"; a file right
/// in `home` gives "~"; one below `home` gives "~" and the folder's path
/// below it ("~/Downloads/apps"); any other the full folder path
/// ("/var/lib/flatpak/exports/share/applications"). Paths are compared
/// cleaned. Pure; any thread.
QString bundleLocationLabel(const QString& desktopFilePath, const QString& home,
                            const QString& dataHome, const QStringList& dataDirs);

/// `bundleLocationLabel` with the user's home folder and XDG data folders.
/// Any thread.
QString bundleLocationLabel(const QString& desktopFilePath);

/// "Used " and `date` relative to `now` in abbreviated units ("Used 2 hr.
/// ago"). Pure; any thread.
QString lastUsedText(const QDateTime& date, const QDateTime& now);

} // namespace Orv
