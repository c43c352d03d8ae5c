// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/AppWindow.h"
#include "Platform/RunningApp.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

namespace Orv {

/// One on-screen window of another application, as the window switcher
/// offers it. Plain value; any thread.
struct OpenWindow {
    /// The window manager's client window; the row's identity.
    quint32 id = 0;
    /// The process that owns it.
    qint32 ownerPID = 0;
    /// The owner's name as the window list gives it.
    QString ownerName;
    /// The window's title; never empty.
    QString title;
    /// The desktop-file id of the running application with `ownerPID`; none
    /// when there is none or it has no desktop entry.
    std::optional<QString> bundleIdentifier;

    /// All five fields.
    friend bool operator==(const OpenWindow&, const OpenWindow&) = default;
};

/// Combines all five fields, whether a desktop id is present included.
size_t qHash(const OpenWindow& window, size_t seed = 0);

/// The windows the switcher offers, in the order of `windows` (front to
/// back): those on the ordinary layer, of a process other than `ownPid`,
/// with a title. Each gets the desktop id of the first application in
/// `apps` with its owner's pid. Pure; any thread.
QList<OpenWindow> enumerateWindows(const QList<AppWindow>& windows, const QList<RunningApp>& apps,
                                   qint64 ownPid);

} // namespace Orv
