// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace Orv::Testing {

/// Writes `content` to `relativePath` below `folder`, creating the folders
/// on the way; returns the file's path, or an empty text when it fails.
inline QString writeTextFile(const QString& folder, const QString& relativePath,
                             const QByteArray& content) {
    const QString path = QDir(folder).filePath(relativePath);
    if (!QDir().mkpath(QFileInfo(path).path()))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        return {};
    return path;
}

/// A minimal valid application entry named `name` that runs `exec`, followed
/// by the lines of `extra`.
inline QByteArray applicationEntry(const QByteArray& name, const QByteArray& exec,
                                   const QByteArray& extra = {}) {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + extra;
}

/// Writes an empty program at `relativePath` below `folder`, mode 0755;
/// returns its path.
inline QString writeProgram(const QString& folder, const QString& relativePath) {
    const QString path = writeTextFile(folder, relativePath, "#!/bin/sh\n");
    if (!path.isEmpty())
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::ExeOther);
    return path;
}

/// Sets the access and modification times of `path` (links followed), to
/// the millisecond; false when it cannot.
inline bool setFileTimes(const QString& path, const QDateTime& accessed,
                         const QDateTime& modified) {
    const auto stamp = [](const QDateTime& date) {
        const qint64 ms = date.toMSecsSinceEpoch();
        return timespec{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    };
    const timespec times[2] = {stamp(accessed), stamp(modified)};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace Orv::Testing
