// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Freedesktop/DesktopEntry.h"

#include <QString>

#include <optional>

namespace Orv {

/// One application entry found by a scan of the application folders.
/// Plain value; any thread.
struct DesktopApplication {
    /// The desktop-file id: the file's path below its "applications" folder
    /// with each "/" turned into "-" ("kde4/foo.desktop" is "kde4-foo.desktop").
    QString id;
    /// The `.desktop` file's absolute, cleaned path (symbolic links kept).
    QString path;
    /// What the file says.
    DesktopEntry entry;
    /// Where the program its `Exec` line runs was found along `PATH` (a scan
    /// lists no entry whose program is not installed); none only for an
    /// application made by hand.
    std::optional<QString> executable;

    friend bool operator==(const DesktopApplication&, const DesktopApplication&) = default;
};

} // namespace Orv
