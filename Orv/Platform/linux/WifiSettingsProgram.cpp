// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/WifiSettingsProgram.h"

namespace Orv {

// Builds a list of candidate programs, those of the desktop first and the general editor last, and
// returns the first that `findExecutable` locates.
std::optional<ProgramInvocation>
wifiSettingsProgram(const QStringList& currentDesktops,
                    const std::function<QString(const QString&)>& findExecutable) {
    QList<ProgramInvocation> candidates;
    const auto runs = [&](const char* desktop) {
        // Matches a whole entry in any letter case: "kde" counts as KDE, "KDE-custom" does not.
        return currentDesktops.contains(QLatin1String(desktop), Qt::CaseInsensitive);
    };
    if (runs("GNOME") || runs("Unity"))
        candidates.append({u"gnome-control-center"_qs, {u"wifi"_qs}});
    if (runs("KDE")) {
        // Version 6 is appended first, so it wins when both are installed.
        candidates.append({u"kcmshell6"_qs, {u"kcm_networkmanagement"_qs}});
        candidates.append({u"kcmshell5"_qs, {u"kcm_networkmanagement"_qs}});
    }
    candidates.append({u"nm-connection-editor"_qs, {}});
    for (const ProgramInvocation& candidate : std::as_const(candidates)) {
        if (!findExecutable(candidate.program).isEmpty())
            return candidate;
    }
    return std::nullopt;
}

} // namespace Orv
