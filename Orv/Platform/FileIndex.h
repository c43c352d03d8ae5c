// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace Orv {

/// The desktop's index of file names, asked by name the way a user types:
/// file search finds files and folders through it without walking the disk.
///
/// `findByName` blocks until the index answers (or gives up), so it is
/// called off the main thread; implementations may be called from several
/// threads at once.
class FileIndex {
public:
    /// Whether the index can be asked at all.
    enum class Availability {
        /// It answers (possibly with nothing).
        ready,
        /// The program that keeps it is not installed.
        notInstalled,
        /// It has not been built yet.
        noDatabase,
    };

    virtual ~FileIndex() = default;

    /// Whether the index can be asked now. Quick: runs no search (it may
    /// look at the file system). Any thread.
    virtual Availability availability() const { return Availability::ready; }

    /// At most `count` absolute paths of files and folders below `folder`
    /// whose own name contains `name`, ignoring case, in the index's order.
    /// `name` is taken literally: no character of it is a wildcard or an
    /// option. Empty when `count` is below 1, when the index cannot be asked
    /// or when it does not answer in time. Any thread; blocks.
    virtual QStringList findByName(const QString& name, const QString& folder, int count) const = 0;
};

} // namespace Orv
