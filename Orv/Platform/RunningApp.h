// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ProcessIdentity.h"

#include <QList>
#include <QString>

namespace Orv {

/// One running application: a process that owns at least one managed window
/// of type normal or dialog that is not kept off the taskbar. Plain value;
/// any thread.
struct RunningApp {
    /// The process id.
    qint32 pid = 0;
    /// When the process started, in clock ticks after boot.
    quint64 startTime = 0;
    /// The real user id the process runs as.
    uint uid = 0;
    /// The desktop entry's Name; else the window's WM_CLASS class; else its
    /// title.
    QString name;
    /// The desktop-file id without ".desktop" ("org.gnome.Nautilus"); empty
    /// when no desktop entry matched.
    QString desktopID;
    /// The path of the matched ".desktop" file; empty when none matched.
    QString desktopFilePath;
    /// Its windows that make it an application, bottom-most first.
    QList<quint32> windows;

    /// The process as listed, for acting on it later.
    ProcessIdentity identity() const { return {pid, startTime}; }

    /// Field by field.
    friend bool operator==(const RunningApp&, const RunningApp&) = default;
};

} // namespace Orv
