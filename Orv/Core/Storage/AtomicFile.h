// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Orv {

/// Replaces files whole: a reader, also after a crash or a power loss, finds
/// either the old contents or the new ones, never an empty or partial file.
/// Plain functions; any thread.
class AtomicFile {
public:
    /// Writes `bytes` to a new file "PATH.tmp-XXXXXX" beside `path` (mode
    /// 0600), asks for its data to reach the disk, then renames it over
    /// `path`. The error text (as strerror gives it) when any step fails, in
    /// which case `path` is left as it was and the temporary file removed.
    static std::optional<QString> write(const QString& path, const QByteArray& bytes);

    /// Whether `fileName` is the name of one of `write`'s temporary files for
    /// the file named `targetName` in the same folder.
    static bool isTemporaryName(QStringView fileName, QStringView targetName);

    /// Removes the temporary files that a process killed while writing `path`
    /// left beside it: only regular files owned by this user whose names
    /// `isTemporaryName` accepts. Returns how many it removed.
    static int removeStaleTemporaries(const QString& path);

    /// What `moveAside` did.
    struct MoveResult {
        /// The name the file was moved to; empty when there was no file.
        QString aside;
        /// The error text when the file could not be moved.
        std::optional<QString> error;
    };

    /// Renames `path` to the first free name of "PATH.unreadable",
    /// "PATH.unreadable.1", "PATH.unreadable.2" … (never replacing a file kept
    /// earlier) and makes the copy private (mode 0600). On failure `path` is
    /// left in place.
    static MoveResult moveAside(const QString& path);
};

} // namespace Orv
