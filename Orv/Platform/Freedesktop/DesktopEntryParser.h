// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Freedesktop/DesktopEntry.h"
#include "Platform/Freedesktop/DesktopLocale.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// Reads `.desktop` files: the "[Desktop Entry]" group, localised `Name`,
/// the string escapes and list values of the desktop-entry format.
/// Pure functions; any thread.
class DesktopEntryParser {
public:
    /// Parses a file's bytes. None when the file is malformed: not UTF-8, a
    /// line that is neither blank, a comment, a group header nor `Key=Value`,
    /// a first group other than "[Desktop Entry]", that group or one of its
    /// keys given twice, or no `Type` or `Name`.
    static std::optional<DesktopEntry> parse(const QByteArray& content,
                                             const DesktopLocale& locale);

    /// The largest file `readFile` reads: 1 MiB.
    static constexpr qint64 maxFileSize = qint64(1) << 20;

    /// Reads and parses the file at `path`; none when it cannot be read, is
    /// larger than `maxFileSize` (which logs one line and reads nothing) or
    /// is malformed.
    static std::optional<DesktopEntry> readFile(const QString& path, const DesktopLocale& locale);

    /// `readFile` for the file `name` in the folder open as `folderFd`,
    /// read into `buffer`, which a caller reading many files keeps between
    /// calls; `path` names the file in the log.
    static std::optional<DesktopEntry> readFileAt(int folderFd, const char* name,
                                                  const QString& path, const DesktopLocale& locale,
                                                  QByteArray& buffer);

    /// Undoes the escapes of a string value: \s \n \t \r and \\. Any other
    /// backslash is kept as it is.
    static QString unescapeString(QStringView value);

    /// Splits a list value at each unescaped ";" (an escaped "\;" is a
    /// semicolon inside an item) and undoes the string escapes of each item.
    /// The empty item after a final ";" is dropped.
    static QStringList splitList(QStringView value);

private:
    // Reads the open file `fd` whole into `content`; false when it cannot be
    // read or is larger than `maxFileSize` (logged under `path`).
    static bool readWhole(int fd, const QString& path, QByteArray& content);
};

} // namespace Orv
