// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace Orv {

/// The keys Orv reads from the "[Desktop Entry]" group of a `.desktop` file,
/// with escapes already undone and `Name` already chosen for the locale.
/// A missing key leaves its field empty (or false). Plain value; any thread.
struct DesktopEntry {
    /// `Type`: "Application", "Link", "Directory" …
    QString type;
    /// `Name`, in the best-matching language.
    QString name;
    /// `NoDisplay`: the entry is not meant for menus and launchers.
    bool noDisplay = false;
    /// `Hidden`: the entry counts as deleted; it masks entries of its id below it.
    bool hidden = false;
    /// `OnlyShowIn`: desktops the entry is meant for.
    QStringList onlyShowIn;
    /// `NotShowIn`: desktops the entry is not meant for.
    QStringList notShowIn;
    /// `TryExec`: a program that must be installed for the entry to count.
    QString tryExec;
    /// `Exec`: the command line, with its own quoting still in place
    /// (see `splitDesktopExecLine`).
    QString exec;
    /// `Path`: the working folder to launch in.
    QString path;
    /// `Terminal`: the program runs in a terminal.
    bool terminal = false;
    /// `Icon`: an icon-theme name or an absolute file path.
    QString icon;
    /// `StartupWMClass`: the `WM_CLASS` its windows carry.
    QString startupWMClass;
    /// `MimeType`: the content types the application says it opens.
    QStringList mimeTypes;

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;
};

} // namespace Orv
