// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Freedesktop/DesktopApplication.h"
#include "Platform/Freedesktop/DesktopEntryFilter.h"
#include "Platform/Freedesktop/DesktopLocale.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>

namespace Orv {

/// Walks "applications" folders for `.desktop` files the way menus do: the
/// first file of a desktop-file id, in folder order, decides for that id, so
/// a user's file replaces the system's and a user's `Hidden=true` file hides
/// it. A file that cannot be read or is malformed is passed by, as if it were
/// not there. Subfolders are walked in name order, hidden names skipped,
/// symbolic links followed (each folder once). Programs are looked up in the
/// `PATH` of the moment the scan starts. Blocks on the file system, and
/// reads the files of a large folder on a few threads of its own (joined
/// before `scan` returns): run it off the main thread. Any thread.
class DesktopApplicationScanner {
public:
    /// Called for each launchable entry, in the order met; returning false
    /// ends the scan.
    using Visitor = std::function<bool(const DesktopApplication&)>;

    /// Reads names for `locale` and keeps the entries `filter` finds launchable.
    DesktopApplicationScanner(DesktopLocale locale, DesktopEntryFilter filter);

    /// Scans `folders`, most important first, handing each launchable winner
    /// to `found`. Ids in `maskedIds` count as already decided against (a
    /// scan of more important folders hid them). Returns the ids this scan
    /// decided against: their winning file is valid but not launchable here.
    QSet<QString> scan(const QStringList& folders, const QSet<QString>& maskedIds,
                       const Visitor& found) const;

    /// What `scan` finds, collected: the launchable winners in the order met.
    QList<DesktopApplication> scanAll(const QStringList& folders) const;

    /// The desktop-file id of `filePath` below `folder`; empty unless the file
    /// lies below the folder and ends in ".desktop".
    static QString desktopFileId(const QString& folder, const QString& filePath);

private:
    DesktopLocale m_locale;
    DesktopEntryFilter m_filter;
};

} // namespace Orv
