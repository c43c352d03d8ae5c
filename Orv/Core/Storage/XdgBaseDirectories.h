// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// The XDG base directories Orv keeps its files under. As the base-directory
/// rules say, a variable that is unset, empty or relative counts as unset.
/// Reads the environment on every call; any thread.
class XdgBaseDirectories {
public:
    /// `$XDG_DATA_HOME`, else `~/.local/share`.
    static QString dataHome();

    /// `$XDG_CACHE_HOME`, else `~/.cache`.
    static QString cacheHome();

    /// `$XDG_DATA_DIRS`, most important first: its absolute entries, cleaned,
    /// without repeats; "/usr/local/share:/usr/share" when it is unset or
    /// empty. Relative entries are ignored, as the rules say.
    static QStringList dataDirs();

    /// `$XDG_CONFIG_HOME`, else `~/.config`.
    static QString configHome();
    /// `$XDG_CONFIG_DIRS`, most important first, read as `dataDirs` reads
    /// its variable; "/etc/xdg" when it is unset or empty.
    static QStringList configDirs();
    /// `$XDG_RUNTIME_DIR`; none when it is not set.
    static std::optional<QString> runtimeDir();
};

} // namespace Orv
