// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>

namespace Orv {

/// Tells whether anything changed in a set of folders since it last looked:
/// an entry created, removed, renamed, written or its attributes changed, or
/// a folder itself moved or removed. Built on inotify and polled, so it needs
/// no event loop. Reading files never counts as a change.
///
/// It answers "changed" whenever it cannot vouch for the folders: before the
/// first `watch`, when inotify is unavailable, when a folder could not be
/// watched or lies on a file system whose changes may come from elsewhere
/// (a network or FUSE mount), and when the kernel's queue overflowed. It does
/// not see a change made through a symbolic link to a file outside the
/// folders. One thread at a time.
class FolderChangeWatch {
public:
    FolderChangeWatch();
    ~FolderChangeWatch();
    FolderChangeWatch(const FolderChangeWatch&) = delete;
    FolderChangeWatch& operator=(const FolderChangeWatch&) = delete;

    /// Watches exactly `folders` from now on. True when every one of them
    /// was already watched before this call (so a change made to them at any
    /// time since then is reported); false when one is new, replaced or
    /// cannot be watched.
    bool watch(const QStringList& folders);

    /// Whether anything may have changed since the last call (or since
    /// `watch` for the first one). Takes the pending changes, adding the
    /// path of each entry they name to `touched` when given.
    bool takeChanges(QSet<QString>* touched = nullptr);

private:
    int m_descriptor = -1;
    /// The folders watched now, by watch descriptor.
    QHash<int, QString> m_watches;
    /// False until every folder of the last `watch` is watched soundly.
    bool m_covered = false;
};

} // namespace Orv
