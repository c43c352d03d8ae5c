// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/linux/FolderChangeWatch.h"
#include "Platform/linux/VdirCollections.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <memory>
#include <optional>

namespace Orv {

/// One listing of a vdir root, shared by every store that reads it: the
/// calendar and the reminders both read `~/.calendars`, and listing and
/// watching its thousands of files once serves them both. A listing made
/// stays until a watch on the folders reports a change, or a store asks for a
/// fresh one; each store keeps its own parsed files against it.
///
/// Any thread: the stores ask from their own workers, and take turns.
class VdirListing {
public:
    /// How the listing learns that the folders changed.
    enum class ChangeCheck {
        /// A watch on the root and its collections.
        WatchFolders,
        /// None: every `current` lists the folders again.
        CheckEveryFile,
    };
    /// What `current` does when the watch cannot vouch for the last listing
    /// (links, a network mount, no watch at all).
    enum class WhenUnvouched {
        /// Answers it: changes are seen on `listAgain` only.
        KeepListing,
        /// Lists the folders again.
        ListAgain,
    };

    /// One listing. Immutable, so a store may keep it and read it on any
    /// thread while the folders are listed again.
    struct Snapshot {
        QList<VdirCollection> collections;
        /// Moves whenever the collections differ from the listing before.
        quint64 generation = 0;
        /// Whether the watch vouches for it: every change since shows up as
        /// a later listing.
        bool vouched = false;
    };

    /// Lists the collections of `root` holding files named "*.`extension`".
    VdirListing(QString root, QString extension, ChangeCheck check = ChangeCheck::WatchFolders);
    ~VdirListing();
    VdirListing(const VdirListing&) = delete;
    VdirListing& operator=(const VdirListing&) = delete;

    const QString& root() const { return m_root; }
    /// The path of `collection`'s folder.
    QString folderOf(const VdirCollection& collection) const;

    /// The listing as the folders are now, as far as the watch can tell:
    /// the last one while nothing changed (the same object), else a new one.
    std::shared_ptr<const Snapshot> current(WhenUnvouched whenUnvouched);

    /// Lists the folders again now, whatever the watch says.
    std::shared_ptr<const Snapshot> listAgain();

private:
    std::shared_ptr<const Snapshot> listLocked();
    QList<VdirCollection> listCollections();
    void noteWrites(const QSet<QString>& touched);

    const QString m_root;
    const QString m_extension;
    QMutex m_mutex;
    std::optional<FolderChangeWatch> m_watch;
    std::shared_ptr<const Snapshot> m_snapshot;
    /// Files the watch named since the last listing, not yet noted.
    QSet<QString> m_pendingTouched;
    /// Per collection folder and file name, the count of writes the watch
    /// reported when it last reported one to that file.
    QHash<QString, QHash<QString, quint64>> m_writes;
    quint64 m_writeCount = 0;
};

} // namespace Orv
