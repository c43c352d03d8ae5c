// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// One `mimeapps.list` file: by content type, the desktop-file ids of its
/// "[Default Applications]", "[Added Associations]" and "[Removed
/// Associations]" groups, in the order written. Lines that are no
/// `type=id;id;` pair, and other groups, are passed by. Plain value; any
/// thread.
struct MimeAppsList {
    QHash<QString, QStringList> defaults;
    QHash<QString, QStringList> added;
    QHash<QString, QStringList> removed;

    /// The most bytes a file may hold to be read.
    static constexpr qint64 maxFileSize = qint64(1) << 20;

    static MimeAppsList parse(const QByteArray& content);
    /// None when the file is missing, unreadable or larger than `maxFileSize`.
    static std::optional<MimeAppsList> readFile(const QString& path);

    /// The files to read, most important first, as the association rules
    /// list them: in the configuration home, the configuration folders, then
    /// the "applications" folders of the data home and data folders, each
    /// first as "<desktop>-mimeapps.list" for every name of
    /// `currentDesktops` (lower-cased), then as "mimeapps.list".
    static QStringList searchPaths(const QStringList& currentDesktops);
};

} // namespace Orv
