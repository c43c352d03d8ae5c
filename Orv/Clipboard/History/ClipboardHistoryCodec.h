// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Clipboard/History/ClipboardEntry.h"
#include "Core/Storage/Json.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <optional>

namespace Orv {

/// The JSON form of "clipboard.json": one array of entry objects, front of
/// the history first.
///
/// Each object holds "id" (upper-case UUID text; either case is read),
/// "kind", "createdAt" (seconds since 2001-01-01T00:00:00Z), "pinned" and,
/// when present, "text" and "imageRelativePath" (null reads as absent).
/// Unknown keys are ignored. A file with any element it cannot read is
/// refused whole. A "/" is written plainly; "\/" reads the same.
///
/// A text too long for the file is kept in a file of its own: its object
/// then holds the text's beginning under "text" and the file's name under
/// "textFile", which earlier versions ignore (they read the beginning). A
/// "textFile" that is not a string is ignored. Pure functions; any thread.
class ClipboardHistoryCodec {
public:
    using History = QList<ClipboardEntry>;
    /// Beside each entry, the name of the file holding its text, if any.
    using TextFiles = QList<std::optional<QString>>;

    /// The entries of a history file with the text files they name.
    struct Stored {
        /// A text kept in a file holds the file's beginning here.
        History entries;
        /// At the same index as `entries`.
        TextFiles textFiles;
    };

    /// The entries a history file holds; nullopt when the top level is not
    /// an array or any element is unreadable.
    static std::optional<History> decode(const QJsonValue& json);

    /// The same with the names of the text files, as the store reads it.
    static std::optional<Stored> decodeStored(const QJsonValue& json);

    /// One entry object; nullopt when a required key is missing, a value has
    /// the wrong type, the kind is unknown or the id is not a UUID.
    static std::optional<ClipboardEntry> decodeEntry(const QJsonValue& json);

    /// The object stored for `entry`.
    static QJsonObject encodeEntry(const ClipboardEntry& entry);

    /// The file's bytes for `history`, every text in the file.
    static std::optional<QByteArray> write(const History& history, Json::Format format);

    /// The file's bytes for `history`, where an entry with a name in
    /// `textFiles` (at its index) keeps only its text's preview in the file.
    static std::optional<QByteArray> write(const History& history, const TextFiles& textFiles,
                                           Json::Format format);
};

} // namespace Orv
