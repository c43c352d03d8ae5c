// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

/// A trash folder laid out as the freedesktop trash specification says: the
/// trashed items in "files", one ".trashinfo" record each in "info".
/// Any thread; `empty` blocks, so it belongs off the main thread.
class TrashFolder {
public:
    /// The trash at `path`.
    explicit TrashFolder(QString path);

    /// The user's home trash, `$XDG_DATA_HOME/Trash` (read now).
    static QString homeTrashPath();

    /// Deletes everything inside "files" and "info" for good, keeping the two
    /// folders. Symbolic links are removed themselves, never followed: not
    /// the links inside, nor "files" or "info" being links. Folders the user
    /// made read-only are opened up so their contents can go. What cannot be
    /// deleted stays; the rest still goes.
    void empty() const;

    /// How many items "files" holds (each trashed file or folder counts
    /// once); 0 when it cannot be read. Blocks: off the main thread.
    qsizetype itemCount() const;

private:
    QString m_path;
};

} // namespace Orv
