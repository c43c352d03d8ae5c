// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Switcher/OpenWindow.h"

#include "Windows/Focus/FocusTargetWindows.h"

namespace Orv {

// Turns the platform's window list into the windows the switcher offers, joining each with its
// application's desktop id by pid. The hash covers the same fields as the equality, so equal
// windows hash alike.
size_t qHash(const OpenWindow& window, size_t seed) {
    return qHashMulti(seed, window.id, window.ownerPID, window.ownerName, window.title,
                      window.bundleIdentifier.has_value(),
                      window.bundleIdentifier.value_or(QString()));
}

QList<OpenWindow> enumerateWindows(const QList<AppWindow>& windows, const QList<RunningApp>& apps,
                                   qint64 ownPid) {
    const QHash<qint32, QString> desktopIDs = desktopIDsByPid(apps);
    QList<OpenWindow> open;
    for (const AppWindow& window : windows) {
        if (window.layer != 0 || window.pid == ownPid || window.title.isEmpty())
            continue;
        const QString desktopID = desktopIDs.value(window.pid);
        // A pid missing from `desktopIDs` yields an empty string, which becomes none here, so the
        // field never holds an empty id.
        open.append(OpenWindow{window.id, window.pid, window.ownerName, window.title,
                               desktopID.isEmpty() ? std::nullopt : std::optional(desktopID)});
    }
    return open;
}

} // namespace Orv
