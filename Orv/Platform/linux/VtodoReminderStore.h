// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Clock.h"
#include "Core/Async/SerialWorker.h"
#include "Platform/ReminderStore.h"
#include "Platform/linux/IdleRelease.h"
#include "Platform/linux/VdirFileCache.h"
#include "Platform/linux/VdirListing.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <functional>
#include <memory>

namespace Orv {

/// The reminders of a vdir calendar root (`~/.calendars`, as todoman reads it
/// and vdirsyncer syncs it): VTODO components in the collections' `.ics`
/// files. Access is the calendars' (the folder's state).
///
/// A fetch scans every file on a thread of the store's own and rebuilds the index from
/// the identifier (UID) of each VTODO to its file; changes find their file
/// only there, never by joining an identifier into a path. Files that hold no
/// VTODO are remembered only as such, so they are not parsed again. A change reads its file again,
/// edits the parsed component and writes the whole calendar back through `AtomicFile`, so
/// properties other tools added stay as they were. New reminders go to new files named by a fresh
/// UUID, in the first writable collection by display name. Main thread, except the fetch's own
/// work.
///
/// A scan first removes, once per collection folder, the temporary files
/// that a write cut short left there ("NAME.ics.tmp-XXXXXX", owned by the
/// user). Completing a repeating reminder leaves its next time open.
///
/// The folders' listing may be shared with the calendar, which reads the same
/// files. While the folders are watched and report no change, a scan answers
/// the last one's list without looking at a file; otherwise it checks every
/// file's size and time of change, and parses the changed ones again. What was
/// parsed is dropped once no fetch came for `parsedFilesIdleLimit` on the
/// clock, and read again by the next fetch, on the store's thread.
class VtodoReminderStore final : public ReminderStore {
public:
    using Request = std::function<QCoro::Task<PermissionStatus>()>;
    /// How a scan learns that nothing changed since the last one: a watch on
    /// the folders, with every file checked when it cannot vouch for them, or
    /// every file checked each time.
    using ChangeCheck = VdirListing::ChangeCheck;

    /// The reminders of `listing`, a listing of ".ics" files.
    /// `requestPermission` asks the user for reminders access.
    VtodoReminderStore(std::shared_ptr<VdirListing> listing, Request requestPermission,
                       Clock& clock);
    /// The reminders under `root`, listed by the store alone.
    VtodoReminderStore(const QString& root, Request requestPermission,
                       ChangeCheck changeCheck = ChangeCheck::WatchFolders,
                       Clock& clock = Clock::system());
    ~VtodoReminderStore() override;

    PermissionStatus accessStatus() const override;
    QCoro::Task<bool> requestAccess() override;
    std::optional<QString> addBlocker() const override;
    ReminderChange add(const QString& title, std::optional<ReminderDueComponents> due) override;
    ItemKind kindOf(const QString& identifier) override;
    ReminderChange complete(const QString& identifier) override;
    bool remove(const QString& identifier) override;
    bool setDue(const QString& identifier, std::optional<ReminderDueComponents> due) override;
    void fetchIncomplete(std::function<void(QList<StoreReminder>)> completion) override;

    /// Scans the root now, on the calling thread: the incomplete reminders,
    /// and the index every change looks identifiers up in. A file is parsed
    /// again only when its size or time of change differs. Any thread.
    QList<StoreReminder> scan();

private:
    /// What one file holds: its reminders' identifiers, in order, and its
    /// incomplete reminders (without their list's title).
    struct ParsedItems {
        QStringList reminders;
        QList<StoreReminder> incomplete;
    };
    /// Where an item file is: the folder and the name, both the listing's
    /// own strings, shared rather than joined into a path of its own for
    /// each of thousands of reminders.
    struct ItemFile {
        QString folder;
        /// As `VdirItemFile::name`.
        QByteArray name;

        QString path() const { return folder + u'/' + QFile::decodeName(name); }
        friend bool operator==(const ItemFile&, const ItemFile&) = default;
    };
    struct Index {
        explicit Index(std::shared_ptr<VdirListing> files)
            : listing(std::move(files)) {}

        const std::shared_ptr<VdirListing> listing;
        QMutex mutex;
        /// The file of each reminder, by identifier.
        QHash<QString, ItemFile> paths;
        /// Held through a whole scan: scans take turns over the cache.
        QMutex scanMutex;
        VdirFileCache<ParsedItems> cache;
        /// Identifiers already reported as repeated.
        QSet<QString> reportedRepeats;
        /// The listing the last scan read, and its list, kept while the
        /// listing is vouched for.
        std::shared_ptr<const VdirListing::Snapshot> lastListed;
        std::optional<QList<StoreReminder>> lastFound;
        /// Held while a change is written, and while a scan removes the
        /// temporary files an interrupted write left.
        QMutex writing;
        /// The collection folders whose leftovers a scan has removed.
        QSet<QString> tidiedFolders;
    };

    /// `name` names the file in log lines.
    static std::shared_ptr<const ParsedItems> parseItems(const QByteArray& bytes,
                                                         const QString& name);
    static QList<StoreReminder> scan(Index& index);

    /// The file that holds the reminder `identifier`, if any.
    std::optional<QString> pathOf(const QString& identifier) const;

    QString m_root;
    Request m_requestPermission;
    std::shared_ptr<Index> m_index;
    IdleRelease m_idleRelease;
    // Last, so it is the first to go: it waits for the scan it holds.
    SerialWorker m_scanWorker;
};

} // namespace Orv
