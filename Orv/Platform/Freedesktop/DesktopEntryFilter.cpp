// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Freedesktop/DesktopEntryFilter.h"

#include "Platform/Freedesktop/DesktopExecLine.h"

namespace Orv {

// Judges a desktop entry by its own keys, the session's desktop names and the programs that are
// installed. The checks of type, flags and desktop need no program lookup and run first. Lookups
// go through the caller's ExecutableSearch, so one search can serve a whole scan.
DesktopEntryFilter::DesktopEntryFilter(QStringList currentDesktops)
    : m_currentDesktops(std::move(currentDesktops)) {}

DesktopEntryFilter DesktopEntryFilter::fromEnvironment() {
    return DesktopEntryFilter(
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts));
}

bool DesktopEntryFilter::isShownOnThisDesktop(const DesktopEntry& entry) const {
    // With desktops "ubuntu:GNOME", an entry with OnlyShowIn=GNOME and NotShowIn=ubuntu stays
    // hidden: "ubuntu" is tried first and returns before "GNOME" is looked at.
    for (const QString& desktop : m_currentDesktops) {
        if (entry.onlyShowIn.contains(desktop))
            return true;
        if (entry.notShowIn.contains(desktop))
            return false;
    }
    return entry.onlyShowIn.isEmpty();
}

bool DesktopEntryFilter::isLaunchable(const DesktopEntry& entry, ExecutableSearch& programs) const {
    if (entry.type != u"Application" || entry.hidden || entry.noDisplay)
        return false;
    if (!isShownOnThisDesktop(entry))
        return false;
    // A program that is not installed hides the entry as a missing TryExec
    // does: listed, it could only fail on Return.
    const std::optional<QString> program = desktopExecProgram(entry.exec);
    if (!program || !programs.find(*program))
        return false;
    return entry.tryExec.isEmpty() || programs.find(entry.tryExec).has_value();
}

} // namespace Orv
