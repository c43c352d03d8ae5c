// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace Orv {

/// One occurrence of an event as a calendar store reports it. A recurring
/// event gives one per occurrence, all with the same identifier. Plain value;
/// any thread.
struct CalendarStoreEvent {
    /// The store's identifier of the event; empty when the event has none.
    QString identifier;
    /// None when the event has no title; an empty title stays empty.
    std::optional<QString> title;
    QDateTime start;
    /// Never before `start`; equal to it for an event without a length.
    QDateTime end;
    std::optional<QString> location;
    std::optional<QString> notes;
    std::optional<QUrl> url;
    bool isAllDay = false;
    /// The title and colour of the event's calendar; none without one.
    std::optional<QString> calendarTitle;
    std::optional<QColor> calendarColor;
    /// The event is called off (STATUS:CANCELLED): listed, never joined.
    bool isCancelled = false;

    /// Whether the event lies at least partly inside [from, to): it starts
    /// before `to` and ends after `from`; an event without a length counts
    /// when it starts inside the window.
    bool overlaps(const QDateTime& from, const QDateTime& to) const {
        if (start >= to)
            return false;
        return end > from || (start == end && start >= from);
    }

    friend bool operator==(const CalendarStoreEvent&, const CalendarStoreEvent&) = default;
};

} // namespace Orv
