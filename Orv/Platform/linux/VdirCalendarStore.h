// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Clock.h"
#include "Core/Async/SerialWorker.h"
#include "Platform/CalendarStore.h"
#include "Platform/linux/IdleRelease.h"

#include <memory>

namespace Orv {

class VdirListing;

/// The calendars of a vdir root (`~/.calendars` for the user, see
/// `vdirCalendarsFolder`): each sub-folder a calendar, titled by its
/// `displayname` file and coloured by its `color` file, each `.ics` file in it
/// one event with its repeats and their replacements.
///
/// Every file is read on one worker thread of the store's own, in the order
/// the queries come; a file is parsed again only when its size or time of
/// change differs, or the watch saw it written. The folders' listing may be
/// shared with other readers of the root (the reminders): it is made on the
/// first query and again after `resetStore`, and watched, so `revision`
/// moves when the folders changed. Where the watch cannot vouch for them
/// (links, a network mount) changes are seen after `resetStore` only, or when
/// another reader lists the folders again. What was parsed is dropped once no
/// query came for `parsedFilesIdleLimit` on the clock, and read again, on the
/// worker, by the next query. The main thread only waits. Each rule of an
/// event is followed for a bounded number of steps
/// (`IcalOccurrences::ruleLimit`), so what a query answers depends on the
/// files alone. Main thread only.
class VdirCalendarStore final : public CalendarStore {
public:
    /// The calendars of `listing`, a listing of ".ics" files.
    VdirCalendarStore(std::shared_ptr<VdirListing> listing, Clock& clock);
    /// The calendars under `root`, listed and watched by the store alone.
    explicit VdirCalendarStore(const QString& root, Clock& clock = Clock::system());
    ~VdirCalendarStore() override;

    PermissionStatus accessStatus() const override;
    QCoro::Task<QList<CalendarStoreEvent>> eventsOverlapping(QDateTime from, QDateTime to) override;
    QCoro::Task<quint64> revision() override;
    void resetStore() override;

private:
    class Index;

    QString m_root;
    std::shared_ptr<Index> m_index;
    IdleRelease m_idleRelease;
    // Last, so it is the first to go: it waits for the work it holds.
    SerialWorker m_worker;
};

} // namespace Orv
