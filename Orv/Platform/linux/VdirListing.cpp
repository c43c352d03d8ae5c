// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/VdirListing.h"

#include <utility>

namespace Orv {

VdirListing::VdirListing(QString root, QString extension, ChangeCheck check)
    : m_root(std::move(root))
    , m_extension(std::move(extension)) {
    if (check == ChangeCheck::WatchFolders)
        m_watch.emplace();
}

VdirListing::~VdirListing() = default;

QString VdirListing::folderOf(const VdirCollection& collection) const {
    // Spelled as the watch spells the folders, which it names in its reports.
    return m_root + u'/' + collection.name;
}

std::shared_ptr<const VdirListing::Snapshot> VdirListing::current(WhenUnvouched whenUnvouched) {
    const QMutexLocker lock(&m_mutex);
    if (!m_snapshot)
        return listLocked();
    if (m_snapshot->vouched) {
        if (!m_watch->takeChanges(&m_pendingTouched))
            return m_snapshot;
        return listLocked();
    }
    if (whenUnvouched == WhenUnvouched::KeepListing)
        return m_snapshot;
    return listLocked();
}

std::shared_ptr<const VdirListing::Snapshot> VdirListing::listAgain() {
    const QMutexLocker lock(&m_mutex);
    return listLocked();
}

std::shared_ptr<const VdirListing::Snapshot> VdirListing::listLocked() {
    QList<VdirCollection> collections = listCollections();
    bool vouched = false;
    if (m_watch) {
        vouched = watchVdirCollections(*m_watch, m_root, collections);
        if (!vouched) {
            // The folders were not all watched while they were listed: the
            // listing made now that they are holds any change made meanwhile.
            collections = listCollections();
            vouched = watchVdirCollections(*m_watch, m_root, collections);
        }
    }
    const std::shared_ptr<const Snapshot> last = m_snapshot;
    if (last && last->collections == collections && last->vouched == vouched)
        return last;
    // A collection that did not change keeps the last listing's strings, which
    // the stores' caches share.
    if (last) {
        QHash<QString, const VdirCollection*> before;
        for (const VdirCollection& collection : last->collections)
            before.insert(collection.name, &collection);
        for (VdirCollection& collection : collections) {
            const VdirCollection* same = before.value(collection.name);
            if (same && *same == collection)
                collection = *same;
        }
    }
    const bool changed = !last || last->collections != collections;
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->collections = std::move(collections);
    snapshot->generation = last ? last->generation + (changed ? 1 : 0) : 1;
    snapshot->vouched = vouched;
    m_snapshot = snapshot;
    return snapshot;
}

QList<VdirCollection> VdirListing::listCollections() {
    if (m_watch) {
        // Taken before the folders are listed: a change from here on is
        // reported to the next listing.
        m_watch->takeChanges(&m_pendingTouched);
        noteWrites(std::exchange(m_pendingTouched, {}));
    }
    QList<VdirCollection> collections = listVdirCollections(m_root, m_extension);
    QHash<QString, QHash<QString, quint64>> writes;
    for (VdirCollection& collection : collections) {
        const auto written = m_writes.constFind(collection.name);
        if (written == m_writes.constEnd())
            continue;
        QHash<QString, quint64>& kept = writes[collection.name];
        for (VdirItemFile& item : collection.items) {
            const QString name = item.nameText();
            item.writes = written->value(name);
            if (item.writes != 0)
                kept.insert(name, item.writes);
        }
    }
    // Only files still listed: the table grows no larger than the folders.
    m_writes = std::move(writes);
    return collections;
}

void VdirListing::noteWrites(const QSet<QString>& touched) {
    const QString prefix = m_root + u'/';
    for (const QString& path : touched) {
        if (!path.startsWith(prefix))
            continue;
        const QStringView inRoot = QStringView(path).sliced(prefix.size());
        const qsizetype slash = inRoot.indexOf(u'/');
        // An entry of the root itself is a collection folder: the listing
        // sees what became of it.
        if (slash <= 0 || slash == inRoot.size() - 1)
            continue;
        m_writes[inRoot.first(slash).toString()][inRoot.sliced(slash + 1).toString()] =
            ++m_writeCount;
    }
}

} // namespace Orv
