// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace Orv {

/// The text files of the clipboard history: a text too long for
/// "clipboard.json" is kept whole in a file of its own in "clipboard-texts",
/// as UTF-8, and the history file holds its beginning and the file's name.
/// So a long copy is written once, not with every change of the history.
/// Pure functions; any thread.
class ClipboardTextFiles {
public:
    /// Texts longer than this many UTF-16 units are kept in a file.
    static constexpr qsizetype inlineTextLimit = 4096;
    /// How many UTF-16 units of such a text the history file holds, so that a
    /// reader that does not know the text files still has its title.
    static constexpr qsizetype previewLength = 1024;
    /// The largest text file read back, in bytes: twice the largest copy the
    /// clipboard's reader takes (64 MiB, Latin-1 doubling in UTF-8).
    static constexpr qint64 readLimit = qint64(128) << 20;

    /// Whether `text` is kept in a file of its own.
    static bool needsFile(const QString& text) { return text.size() > inlineTextLimit; }

    /// What the history file holds of a text kept in a file: its first
    /// `previewLength` units, never ending in half a surrogate pair.
    static QString preview(const QString& text);

    /// A new file name: a random upper-case UUID followed by ".txt".
    static QString newTextName();

    /// Whether `name` is a name `newTextName` can give (either case).
    static bool isTextName(QStringView name);

    /// The file `name` names in `folder`; none when `folder` is empty or
    /// `name` fails `isTextName`.
    static std::optional<QString> textPath(const QString& folder,
                                           const std::optional<QString>& name);

    /// What `read` found.
    struct Read {
        /// The text; none when the file is missing, unreadable or too large.
        std::optional<QString> text;
        /// The file's size in bytes.
        qint64 size = 0;
        /// There is no such file.
        bool missing = false;
    };

    /// The text kept in the file at `path`, invalid UTF-8 read with
    /// replacement characters.
    static Read read(const QString& path);

    /// How many bytes `text` takes in UTF-8, without encoding it.
    static qint64 utf8Size(QStringView text);
};

} // namespace Orv
