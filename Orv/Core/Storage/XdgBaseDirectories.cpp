// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/XdgBaseDirectories.h"

#include <QDir>

namespace Orv {

namespace {

std::optional<QString> absoluteEnvironmentPath(const char* name) {
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty() || !QDir::isAbsolutePath(value))
        return std::nullopt;
    return QDir::cleanPath(value);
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
    const QString value = qEnvironmentVariable("XDG_DATA_DIRS");
    if (value.isEmpty())
        return {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    QStringList folders;
    for (const QString& entry : value.split(u':', Qt::SkipEmptyParts)) {
        if (!QDir::isAbsolutePath(entry))
            continue;
        const QString folder = QDir::cleanPath(entry);
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

std::optional<QString> XdgBaseDirectories::runtimeDir() {
    return absoluteEnvironmentPath("XDG_RUNTIME_DIR");
}

} // namespace Orv
