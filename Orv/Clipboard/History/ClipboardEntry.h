// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

namespace Orv {

/// One item of the clipboard history: what was copied (a text, the path of a
/// copied file, or an image kept as a PNG file in "clipboard-images"), when,
/// and whether the user pinned it.
///
/// The shapes the clipboard monitor makes (a file read from disk may hold
/// others): a text entry holds a text that is not blank; a file entry holds
/// the path; an image entry holds the image file's name and no text.
///
/// Strings compare as Unicode text under canonical equivalence (NFC): a
/// precomposed letter equals the same letter with a combining mark. Plain
/// value; any thread.
struct ClipboardEntry {
    /// What was copied, stored by its name ("text", "fileURL", "image").
    enum class Kind { Text, FileURL, Image };

    /// Names the entry for results and commands.
    QUuid id;
    Kind kind = Kind::Text;
    /// Text: the copied string as read, untrimmed, of any length. File: the
    /// file-system path. Image: none.
    std::optional<QString> text;
    /// Image: the PNG file's name inside "clipboard-images", no folder part.
    /// Other kinds: none.
    std::optional<QString> imageRelativePath;
    /// When it was captured, or last captured again.
    QDateTime createdAt;
    /// Pinned entries are never pruned and sort first.
    bool pinned = false;

    /// The entry's one-line title: "Image"; a file's last path component
    /// ("File" without a path); a text's first non-empty line after trimming
    /// the whole text, cut to 120 user-perceived characters.
    QString displayTitle() const;

    /// The stored name of `kind`.
    static QLatin1String kindName(Kind kind);
    /// The kind stored under `name`; none for any other name.
    static std::optional<Kind> kindFromName(QStringView name);

    /// Whether two strings are canonically equivalent: equal once both are
    /// in Unicode normalization form C.
    static bool sameText(const QString& a, const QString& b);
    /// `sameText` over optional strings: two absent ones are the same, an
    /// absent and a present one differ.
    static bool sameText(const std::optional<QString>& a, const std::optional<QString>& b);

    /// All six fields, strings by `sameText`.
    friend bool operator==(const ClipboardEntry& a, const ClipboardEntry& b);
};

/// Combines all six fields, strings in normalization form C.
size_t qHash(const ClipboardEntry& entry, size_t seed = 0);

} // namespace Orv
