// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>

namespace Orv {

/// Clears what a killed process left in a folder of the clipboard history:
/// a file written before the history came to name it, or a temporary file of
/// an unfinished write. Only regular files owned by the user whose names the
/// folder's own pattern accepts are ever removed; anything else stays. Runs
/// on the store writer thread, before any file of this run is written there.
class ClipboardFolderSweep {
public:
    /// Whether a name is one of the folder's files ("<UUID>.png").
    using NamePattern = bool (*)(QStringView name);

    /// What `run` found and did.
    struct Result {
        /// The size in bytes of each file that `named` lists and exists.
        QHash<QString, qint64> namedSizes;
        /// How many files it removed.
        int removed = 0;
    };

    /// Removes from `folder` the files `isName` accepts that `named` does not
    /// list, and the temporary files of writes of such names.
    static Result run(const QString& folder, const QSet<QString>& named, NamePattern isName);
};

} // namespace Orv
