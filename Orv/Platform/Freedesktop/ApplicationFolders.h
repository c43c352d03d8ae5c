// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace Orv {

/// The folders that hold the user's `.desktop` application entries, each an
/// "applications" folder, most important first. Plain value; any thread.
struct ApplicationFolders {
    /// `$XDG_DATA_HOME/applications`, then `applications` in each of `XDG_DATA_DIRS`.
    QStringList xdg;
    /// Where Flatpak and Snap export their applications' entries (Flatpak's
    /// user installation, its system installation, then Snap), for sessions
    /// whose `XDG_DATA_DIRS` lacks them; folders already in `xdg` are left out.
    QStringList exported;

    /// From the environment: the XDG base directories, `FLATPAK_USER_DIR`
    /// (default `$XDG_DATA_HOME/flatpak`), `FLATPAK_SYSTEM_DIR` (default
    /// /var/lib/flatpak) and /var/lib/snapd/desktop.
    static ApplicationFolders fromEnvironment();

    friend bool operator==(const ApplicationFolders&, const ApplicationFolders&) = default;
};

} // namespace Orv
