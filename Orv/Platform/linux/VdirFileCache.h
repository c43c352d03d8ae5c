// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/linux/VdirCollections.h"

#include <QHash>

#include <memory>

namespace Orv {

/// What was read from each item file of a vdir, kept until the file changes:
/// an entry is used again while the file's collection, name, size, time of
/// change and count of writes are the same. A file that could not be read is
/// remembered too (as null), so it is neither read nor reported again until
/// it changes. Keyed by the listing's own name strings, which it shares
/// rather than copies. Touched by one thread only.
template <typename Parsed>
class VdirFileCache {
public:
    /// The cached value for `file` of `collection`, or `read(file)` stored in
    /// its place.
    template <typename Read>
    std::shared_ptr<const Parsed> get(const VdirCollection& collection, const VdirItemFile& file,
                                      Read&& read) {
        Folder& folder = m_folders[collection.name];
        auto found = folder.find(file.name);
        if (found != folder.end() && found->size == file.size && found->modified == file.modified &&
            found->writes == file.writes)
            return found->parsed;
        std::shared_ptr<const Parsed> parsed = read(file);
        folder.insert(file.name, Entry{file.size, file.modified, file.writes, parsed});
        return parsed;
    }

    /// Drops the entries of files no longer among `collections`.
    void keepOnly(const QList<VdirCollection>& collections) {
        QHash<QString, Folder> kept;
        for (const VdirCollection& collection : collections) {
            auto folder = m_folders.find(collection.name);
            if (folder == m_folders.end())
                continue;
            Folder& entries = kept[collection.name];
            for (const VdirItemFile& item : collection.items) {
                auto entry = folder->find(item.name);
                if (entry != folder->end())
                    entries.insert(item.name, *entry);
            }
        }
        m_folders = std::move(kept);
    }

    /// Drops every entry: each file is read again when next asked for.
    void clear() { m_folders.clear(); }

    qsizetype size() const {
        qsizetype entries = 0;
        for (const Folder& folder : m_folders)
            entries += folder.size();
        return entries;
    }

private:
    struct Entry {
        qint64 size = 0;
        qint64 modified = 0;
        quint64 writes = 0;
        std::shared_ptr<const Parsed> parsed;
    };
    using Folder = QHash<QString, Entry>;
    QHash<QString, Folder> m_folders;
};

} // namespace Orv
