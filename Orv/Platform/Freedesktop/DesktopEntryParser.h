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

    /// `readFile` for the file `path` already open as `fd`, which it closes.
    static std::optional<DesktopEntry> readOpenFile(int fd, const QString& path,
                                                    const DesktopLocale& locale);

    /// Undoes the escapes of a string value: \s \n \t \r and \\. Any other
    /// backslash is kept as it is.
    static QString unescapeString(QStringView value);

    /// Splits a list value at each unescaped ";" (an escaped "\;" is a
    /// semicolon inside an item) and undoes the string escapes of each item.
    /// The empty item after a final ";" is dropped.
    static QStringList splitList(QStringView value);
};

} // namespace Orv
