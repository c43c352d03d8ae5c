// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/VdirCalendarStore.h"

#include "Platform/linux/CalendarLogging.h"
#include "Platform/linux/FolderChangeWatch.h"
#include "Platform/linux/IcalCalendarFile.h"
#include "Platform/linux/IcalOccurrences.h"
#include "Platform/linux/IcalTimeZones.h"
#include "Platform/linux/VdirCollections.h"
#include "Platform/linux/VdirFileCache.h"
#include "Platform/linux/VdirFolders.h"

using namespace Qt::StringLiterals;

namespace Orv {

/// What the store knows of its folders. Lives on the worker thread.
class VdirCalendarStore::Index {
public:
    explicit Index(QString root)
        : m_root(std::move(root)) {}

    void list() {
        m_collections = listVdirCollections(m_root, u"ics"_s);
        m_watched = watchVdirCollections(m_watch, m_root, m_collections);
        if (!m_watched) {
            // The folders were not all watched while they were listed: the
            // listing made now that they are holds any change made meanwhile.
            m_collections = listVdirCollections(m_root, u"ics"_s);
            m_watched = watchVdirCollections(m_watch, m_root, m_collections);
        }
        m_files.keepOnly(m_collections);
        m_zones.dropUnused();
        m_listed = true;
        ++m_revision;
    }

    quint64 revision() {
        // Without a watch that vouches for the folders, changes are seen
        // when the store is reset, as a listing of every file each time
        // would cost as much as the query it spares.
        if (!m_listed) {
            list();
            return m_revision;
        }
        QSet<QString> touched;
        if (m_watched && m_watch.takeChanges(&touched)) {
            // A file written in place may keep its size and time: read it again.
            for (const QString& path : std::as_const(touched))
                m_files.forget(path);
            list();
        }
        return m_revision;
    }

    QList<CalendarStoreEvent> eventsOverlapping(const QDateTime& from, const QDateTime& to) {
        if (!m_listed)
            list();
        QList<CalendarStoreEvent> events;
        for (const VdirCollection& collection : std::as_const(m_collections)) {
            VdirItemReader reader(m_root + u'/' + collection.name);
            for (const VdirItemFile& item : collection.items) {
                const std::shared_ptr<const IcalCalendarFile> file =
                    m_files.get(item, [&](const VdirItemFile& f) { return read(reader, f); });
                if (file)
                    addOccurrences(*file, collection, from, to, events);
            }
        }
        return events;
    }

private:
    std::shared_ptr<const IcalCalendarFile> read(VdirItemReader& reader, const VdirItemFile& item) {
        if (item.size > vdirItemSizeLimit) {
            qCWarning(lcCalendar).noquote()
                << u"orv: skipped calendar file %1: larger than 16 MiB"_s.arg(item.path);
            return nullptr;
        }
        const std::optional<QByteArray> bytes = reader.read(item);
        if (!bytes) {
            qCWarning(lcCalendar).noquote()
                << u"orv: skipped calendar file %1: it cannot be read"_s.arg(item.path);
            return nullptr;
        }
        std::shared_ptr<const IcalCalendarFile> file =
            IcalCalendarFile::parse(*bytes, item.path, m_zones);
        if (!file) {
            qCWarning(lcCalendar).noquote()
                << u"orv: skipped calendar file %1: it is not iCalendar"_s.arg(item.path);
        }
        return file;
    }

    static void addOccurrences(const IcalCalendarFile& file, const VdirCollection& collection,
                               const QDateTime& from, const QDateTime& to,
                               QList<CalendarStoreEvent>& events) {
        const std::optional<IcalRuleCut> cut = IcalOccurrences::forEach(
            file, from, to,
            [&](const IcalEvent& event, const QDateTime& start, const QDateTime& end) {
                events.append(CalendarStoreEvent{
                    event.uid, event.title, start, end, event.location, event.notes, event.url,
                    event.isAllDay, collection.displayName, collection.color, event.isCancelled});
            });
        if (cut && file.takeRunawayReport()) {
            qCWarning(lcCalendar).noquote()
                << u"orv: calendar file %1: stopped following a rule: %2"_s.arg(file.fileName(),
                                                                                cut->describe());
        }
    }

    const QString m_root;
    bool m_listed = false;
    quint64 m_revision = 0;
    FolderChangeWatch m_watch;
    /// Whether `m_watch` vouches for the last listing.
    bool m_watched = false;
    QList<VdirCollection> m_collections;
    IcalTimeZones m_zones;
    VdirFileCache<IcalCalendarFile> m_files;
};

VdirCalendarStore::VdirCalendarStore(QString root)
    : m_root(std::move(root))
    , m_index(std::make_shared<Index>(m_root)) {}

VdirCalendarStore::~VdirCalendarStore() = default;

PermissionStatus VdirCalendarStore::accessStatus() const {
    return vdirFolderStatus(m_root);
}

QCoro::Task<QList<CalendarStoreEvent>> VdirCalendarStore::eventsOverlapping(QDateTime from,
                                                                            QDateTime to) {
    // Nothing of `this` is touched after the wait: the store may be gone by then.
    QCoro::Task<QList<CalendarStoreEvent>> reading =
        m_worker.run([index = m_index, from, to] { return index->eventsOverlapping(from, to); });
    co_return co_await std::move(reading);
}

QCoro::Task<quint64> VdirCalendarStore::revision() {
    QCoro::Task<quint64> checking = m_worker.run([index = m_index] { return index->revision(); });
    co_return co_await std::move(checking);
}

void VdirCalendarStore::resetStore() {
    m_worker.post([index = m_index] { index->list(); });
}

} // namespace Orv
