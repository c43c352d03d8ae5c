// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/linux/VdirCollections.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <vector>

namespace Orv {

/// What was read from each item file of a vdir, kept until the file changes:
/// an entry is used again while the file's collection, name, size, time of
/// change and count of writes are the same. A file that could not be read is
/// remembered too (as null), so it is neither read nor reported again until
/// it changes. Touched by one thread only.
///
/// The entries of a collection stand side by side with the listing of its
/// files they were read against, which the cache shares rather than copies:
/// a file's entry is found by its place in the listing, and a cache of
/// thousands of files costs a pointer and a bit each, not a table keyed by
/// name. A new listing of the collection takes over the entries of the files
/// it lists unchanged.
template <typename Parsed>
class VdirFileCache {
public:
    /// The cached value for `file` of `collection`, or `read(file)` stored in
    /// its place.
    template <typename Read>
    std::shared_ptr<const Parsed> get(const VdirCollection& collection, const VdirItemFile& file,
                                      Read&& read) {
        Folder& folder = m_folders[collection.name];
        follow(folder, collection.items);
        const qsizetype at = placeOf(collection.items, file);
        if (at < 0)
            return read(file);
        if (folder.read[size_t(at)])
            return folder.parsed[size_t(at)];
        std::shared_ptr<const Parsed> parsed = read(file);
        folder.parsed[size_t(at)] = parsed;
        folder.read[size_t(at)] = true;
        return parsed;
    }

    /// Drops the entries of files no longer among `collections`.
    void keepOnly(const QList<VdirCollection>& collections) {
        QHash<QString, Folder> kept;
        for (const VdirCollection& collection : collections) {
            auto folder = m_folders.find(collection.name);
            if (folder == m_folders.end())
                continue;
            follow(*folder, collection.items);
            kept.insert(collection.name, std::move(*folder));
        }
        m_folders = std::move(kept);
    }

    /// Drops every entry: each file is read again when next asked for.
    void clear() { m_folders.clear(); }

    qsizetype size() const {
        qsizetype entries = 0;
        for (const Folder& folder : m_folders)
            entries += std::count(folder.read.begin(), folder.read.end(), true);
        return entries;
    }

private:
    struct Folder {
        /// The listing the entries stand beside, shared with it.
        QList<VdirItemFile> items;
        std::vector<std::shared_ptr<const Parsed>> parsed;
        /// Whether the file at that place was read; null is a file that
        /// could not be.
        std::vector<bool> read;
    };

    static bool sameListing(const QList<VdirItemFile>& a, const QList<VdirItemFile>& b) {
        return a.size() == b.size() && a.constData() == b.constData();
    }

    // Where `file` stands in `items`: by its address when it is one of them,
    // as the stores pass it, else by its name; -1 when it is not listed as it
    // is.
    static qsizetype placeOf(const QList<VdirItemFile>& items, const VdirItemFile& file) {
        const VdirItemFile* first = items.constData();
        if (!items.isEmpty() && &file >= first && &file < first + items.size())
            return &file - first;
        const auto found = std::find(items.begin(), items.end(), file);
        return found != items.end() ? found - items.begin() : -1;
    }

    // Puts `folder`'s entries beside `items`, a new listing of its files: an
    // entry stays with a file listed unchanged.
    static void follow(Folder& folder, const QList<VdirItemFile>& items) {
        if (sameListing(folder.items, items))
            return;
        QHash<QByteArray, qsizetype> before;
        before.reserve(folder.items.size());
        for (qsizetype at = 0; at < folder.items.size(); ++at) {
            if (folder.read[size_t(at)])
                before.insert(folder.items[at].name, at);
        }
        std::vector<std::shared_ptr<const Parsed>> parsed(size_t(items.size()));
        std::vector<bool> read(size_t(items.size()), false);
        for (qsizetype at = 0; at < items.size(); ++at) {
            const auto found = before.constFind(items[at].name);
            if (found != before.cend() && folder.items[*found] == items[at]) {
                parsed[size_t(at)] = std::move(folder.parsed[size_t(*found)]);
                read[size_t(at)] = true;
            }
        }
        folder.items = items;
        folder.parsed = std::move(parsed);
        folder.read = std::move(read);
    }

    QHash<QString, Folder> m_folders;
};

} // namespace Orv
