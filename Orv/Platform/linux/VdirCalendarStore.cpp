// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/VdirCalendarStore.h"

#include "Platform/linux/CalendarLogging.h"
#include "Platform/linux/IcalCalendarFile.h"
#include "Platform/linux/IcalOccurrences.h"
#include "Platform/linux/IcalTimeZones.h"
#include "Platform/linux/VdirCollections.h"
#include "Platform/linux/VdirFileCache.h"
#include "Platform/linux/VdirFolders.h"
#include "Platform/linux/VdirListing.h"

using namespace Qt::StringLiterals;

namespace Orv {

/// What the store knows of its folders. Lives on the worker thread.
class VdirCalendarStore::Index {
public:
    // Takes shared ownership, as other readers of the same root may hold the listing too. Nothing
    // is listed here: `m_listed` stays null until the first call that goes through `take`.
    explicit Index(std::shared_ptr<VdirListing> listing)
        : m_listing(std::move(listing)) {}

    void reset() {
        take(m_listing->listAgain());
        // A reset moves the revision even when the folders are as they were.
        ++m_resets;
    }

    // Brings the held listing up to date before answering, so a query that follows works from the
    // folders this number stands for.
    quint64 revision() {
        // Without a watch that vouches for the folders, changes are seen
        // when the store is reset, as a listing of every file each time
        // would cost as much as the query it spares.
        take(m_listing->current(VdirListing::WhenUnvouched::KeepListing));
        // The sum moves when either part does. At generation 4 after one reset it is 5; a second
        // reset that leaves the generation at 4 makes it 6.
        return m_listed->generation + m_resets;
    }

    QList<CalendarStoreEvent> eventsOverlapping(const QDateTime& from, const QDateTime& to) {
        // Only the first query lists. Later ones use the snapshot already held, so a changed
        // folder shows up here once `revision` or `reset` has taken a newer one.
        if (!m_listed)
            take(m_listing->current(VdirListing::WhenUnvouched::KeepListing));
        QList<CalendarStoreEvent> events;
        for (const VdirCollection& collection : std::as_const(m_listed->collections)) {
            // One reader serves the whole collection, so its folder is opened at most once, and
            // not at all when no file needs reading.
            VdirItemReader reader(m_listing->folderOf(collection));
            for (const VdirItemFile& item : collection.items) {
                // The loader borrows `reader` by reference, so it must not be kept beyond this
                // pass of the loop.
                const std::shared_ptr<const IcalCalendarFile> file = m_files.get(
                    collection, item, [&](const VdirItemFile& f) { return read(reader, f); });
                // Null stands for a file that `read` skipped; the other files still give their
                // events.
                if (file)
                    addOccurrences(*file, reader.pathOf(item), collection, from, to, events);
            }
        }
        return events;
    }

    /// Forgets every parsed file: the next query reads them again.
    void dropParsed() {
        // The files go first, so that zones used by them alone can count as unused in the next
        // step, and the heap is trimmed last, after both have let go. `m_listed` stays, so the
        // next query parses again without listing again.
        m_files.clear();
        m_zones.dropUnused();
        returnFreeHeapPages();
    }

private:
    void take(std::shared_ptr<const VdirListing::Snapshot> listed) {
        // Compares the snapshots' addresses, not their contents: the same snapshot means there is
        // nothing to match again.
        if (listed == m_listed)
            return;
        m_listed = std::move(listed);
        // Must follow the assignment above, as it is the new collections that decide which parsed
        // files stay.
        m_files.keepOnly(m_listed->collections);
        m_zones.dropUnused();
    }

    std::shared_ptr<const IcalCalendarFile> read(VdirItemReader& reader, const VdirItemFile& item) {
        // Tested ahead of the reader's own limit so that the log names the reason. A file of
        // exactly 16777216 bytes is still read. One that grew past the limit after it was listed
        // is reported below as unreadable.
        if (item.size > vdirItemSizeLimit) {
            qCWarning(lcCalendar).noquote()
                << u"orv: skipped calendar file %1: larger than 16 MiB"_s.arg(reader.pathOf(item));
            return nullptr;
        }
        const std::optional<QByteArray> bytes = reader.read(item);
        if (!bytes) {
            qCWarning(lcCalendar).noquote()
                << u"orv: skipped calendar file %1: it cannot be read"_s.arg(reader.pathOf(item));
            return nullptr;
        }
        const QString path = reader.pathOf(item);
        std::shared_ptr<const IcalCalendarFile> file =
            IcalCalendarFile::parse(*bytes, path, m_zones);
        if (!file) {
            qCWarning(lcCalendar).noquote()
                << u"orv: skipped calendar file %1: it is not iCalendar"_s.arg(path);
        }
        return file;
    }

    static void addOccurrences(const IcalCalendarFile& file, const QString& path,
                               const VdirCollection& collection, const QDateTime& from,
                               const QDateTime& to, QList<CalendarStoreEvent>& events) {
        // The occurrences of one event share its texts, made once.
        const IcalEvent* last = nullptr;
        CalendarStoreEvent occurrence;
        const std::optional<IcalRuleCut> cut = IcalOccurrences::forEach(
            file, from, to,
            [&](const IcalEvent& event, const QDateTime& start, const QDateTime& end) {
                // Told apart by address, so a run of occurrences of one event builds the texts
                // once: four weekly repeats in the range fill the record once and append it four
                // times.
                if (&event != last) {
                    last = &event;
                    occurrence = CalendarStoreEvent{event.uid(),
                                                    event.title(),
                                                    start,
                                                    end,
                                                    event.location(),
                                                    event.notes(),
                                                    event.url(),
                                                    event.isAllDay,
                                                    collection.displayName,
                                                    collection.color,
                                                    event.isCancelled};
                }
                occurrence.start = start;
                occurrence.end = end;
                events.append(occurrence);
            });
        // The cut is tested first, so a query that cut no rule does not use up the file's report.
        if (cut && file.takeRunawayReport()) {
            qCWarning(lcCalendar).noquote()
                << u"orv: calendar file %1: stopped following a rule: %2"_s.arg(path,
                                                                                cut->describe());
        }
    }

    const std::shared_ptr<VdirListing> m_listing;
    /// The listing the parsed files were last matched against.
    std::shared_ptr<const VdirListing::Snapshot> m_listed;
    quint64 m_resets = 0;
    IcalTimeZones m_zones;
    // Declared after `m_zones`, so the parsed files are destroyed before the zones they were
    // parsed with.
    VdirFileCache<IcalCalendarFile> m_files;
};

// The root is read before `listing` is moved from, which holds because `m_root` is declared ahead
// of `m_index`. The release callback names `m_worker`, which is constructed after it, so it must
// not run during construction. The posted work holds its own reference to the index.
VdirCalendarStore::VdirCalendarStore(std::shared_ptr<VdirListing> listing, Clock& clock)
    : m_root(listing->root())
    , m_index(std::make_shared<Index>(std::move(listing)))
    , m_idleRelease(clock, parsedFilesIdleLimit,
                    [this] { m_worker.post([index = m_index] { index->dropParsed(); }); }) {}

VdirCalendarStore::VdirCalendarStore(const QString& root, Clock& clock)
    : VdirCalendarStore(std::make_shared<VdirListing>(root, u"ics"_s), clock) {}

VdirCalendarStore::~VdirCalendarStore() = default;

// Looks at the root folder on the calling thread, without waiting for the worker.
PermissionStatus VdirCalendarStore::accessStatus() const {
    return vdirFolderStatus(m_root);
}

// The range is taken by value because the coroutine can outlive the caller's arguments.
QCoro::Task<QList<CalendarStoreEvent>> VdirCalendarStore::eventsOverlapping(QDateTime from,
                                                                            QDateTime to) {
    m_idleRelease.noteUse();
    // Nothing of `this` is touched after the wait: the store may be gone by then.
    QCoro::Task<QList<CalendarStoreEvent>> reading =
        m_worker.run([index = m_index, from, to] { return index->eventsOverlapping(from, to); });
    co_return co_await std::move(reading);
}

// Does not note a use, so asking for the revision again and again does not keep parsed files in
// memory.
QCoro::Task<quint64> VdirCalendarStore::revision() {
    QCoro::Task<quint64> checking = m_worker.run([index = m_index] { return index->revision(); });
    co_return co_await std::move(checking);
}

// Returns at once. The worker runs its work in order, so a query made after this call sees the new
// listing.
void VdirCalendarStore::resetStore() {
    m_worker.post([index = m_index] { index->reset(); });
}

} // namespace Orv
