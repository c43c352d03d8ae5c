// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/linux/VdirCollections.h"

#include <QHash>
#include <QSet>

#include <memory>

namespace Orv {

/// What was read from each item file of a vdir, kept until the file changes:
/// an entry is used again while the file's path, size and modification time
/// are the same. A file that could not be read is remembered too (as null), so
/// it is neither read nor reported again until it changes. Touched by one
/// thread only.
template <typename Parsed>
class VdirFileCache {
public:
    /// The cached value for `file`, or `read(file)` stored in its place.
    template <typename Read>
    std::shared_ptr<const Parsed> get(const VdirItemFile& file, Read&& read) {
        auto found = m_entries.find(file.path);
        if (found != m_entries.end() && found->size == file.size &&
            found->modified == file.modified)
            return found->parsed;
        std::shared_ptr<const Parsed> parsed = read(file);
        m_entries.insert(file.path, Entry{file.size, file.modified, parsed});
        return parsed;
    }

    /// Drops the entry of the file at `path`: it changed in a way its size
    /// and time may not show.
    void forget(const QString& path) { m_entries.remove(path); }

    /// Drops the entries of files no longer among `collections`.
    void keepOnly(const QList<VdirCollection>& collections) {
        QSet<QString> listed;
        for (const VdirCollection& collection : collections) {
            for (const VdirItemFile& item : collection.items)
                listed.insert(item.path);
        }
        m_entries.removeIf([&](auto entry) { return !listed.contains(entry.key()); });
    }

    qsizetype size() const { return m_entries.size(); }

private:
    struct Entry {
        qint64 size = 0;
        qint64 modified = 0;
        std::shared_ptr<const Parsed> parsed;
    };
    QHash<QString, Entry> m_entries;
};

} // namespace Orv
