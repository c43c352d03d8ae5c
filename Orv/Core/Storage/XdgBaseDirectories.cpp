// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/XdgBaseDirectories.h"

#include <QDir>

namespace Orv {

namespace {

// Turns XDG environment variables into cleaned absolute paths. Single folders go through this
// helper, which answers none for an unset, empty or relative value so that each caller picks its
// own default under the home folder; lists go through `environmentFolders`, which filters entry by
// entry. Nothing is cached, and no folder is created or checked for existence.
std::optional<QString> absoluteEnvironmentPath(const char* name) {
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty() || !QDir::isAbsolutePath(value))
        return std::nullopt;
    return QDir::cleanPath(value);
}

/// The absolute entries of the folder list `name`, cleaned, without
/// repeats; `fallback` when it is unset or empty.
QStringList environmentFolders(const char* name, const QStringList& fallback) {
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        return fallback;
    // The fallback isn't used past this point: a variable set to only relative entries, such as
    // "share:data", gives an empty list.
    QStringList folders;
    for (const QString& entry : value.split(u':', Qt::SkipEmptyParts)) {
        if (!QDir::isAbsolutePath(entry))
            continue;
        const QString folder = QDir::cleanPath(entry);
        // Compared after cleaning, so "/opt/share/:/usr/share:/opt/share" gives "/opt/share" and
        // "/usr/share"; the first occurrence keeps its place, which preserves the order of
        // importance.
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

} // namespace

QString XdgBaseDirectories::dataHome() {
    return absoluteEnvironmentPath("XDG_DATA_HOME")
        .value_or(QDir::homePath() + QStringLiteral("/.local/share"));
}

QString XdgBaseDirectories::cacheHome() {
    return absoluteEnvironmentPath("XDG_CACHE_HOME")
        .value_or(QDir::homePath() + QStringLiteral("/.cache"));
}

QStringList XdgBaseDirectories::dataDirs() {
    return environmentFolders("XDG_DATA_DIRS",
                              {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
}

QString XdgBaseDirectories::configHome() {
    return absoluteEnvironmentPath("XDG_CONFIG_HOME")
        .value_or(QDir::homePath() + QStringLiteral("/.config"));
}

QStringList XdgBaseDirectories::configDirs() {
    return environmentFolders("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")});
}

std::optional<QString> XdgBaseDirectories::runtimeDir() {
    // There is no default here, so the caller must choose one; `PrivateTempFolder::path` falls
    // back to `cacheHome`.
    return absoluteEnvironmentPath("XDG_RUNTIME_DIR");
}

} // namespace Orv
