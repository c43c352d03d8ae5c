// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Freedesktop/DesktopEntry.h"
#include "Platform/Freedesktop/ExecutableSearch.h"

#include <QString>
#include <QStringList>

namespace Orv {

/// Decides whether a desktop entry is an application the user may launch on
/// this desktop: the rules menus and launchers share. Plain value; any thread.
class DesktopEntryFilter {
public:
    /// `currentDesktops`: the names of `XDG_CURRENT_DESKTOP`, most specific first.
    explicit DesktopEntryFilter(QStringList currentDesktops = {});

    /// From `XDG_CURRENT_DESKTOP` (a colon-separated list).
    static DesktopEntryFilter fromEnvironment();

    /// The desktops the filter matches against.
    const QStringList& currentDesktops() const { return m_currentDesktops; }

    /// True for an entry of `Type=Application` that is neither `Hidden` nor
    /// `NoDisplay`, is meant for this desktop, has an `Exec` line that splits,
    /// and whose `Exec` program (see `desktopExecProgram`) and `TryExec`
    /// program (when given) `programs` both find.
    bool isLaunchable(const DesktopEntry& entry, ExecutableSearch& programs) const;

    /// `OnlyShowIn` and `NotShowIn` against the current desktops: the first
    /// current desktop named in either list decides; when none is named, the
    /// entry shows unless it has an `OnlyShowIn` list.
    bool isShownOnThisDesktop(const DesktopEntry& entry) const;

private:
    QStringList m_currentDesktops;
};

} // namespace Orv
