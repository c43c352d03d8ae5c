// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Calendar/CalendarColor.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace Orv {

/// One event of the agenda, as the calendar service hands it out. Plain
/// value; any thread.
struct CalendarEventSnapshot {
    /// The event's identifier; a fresh UUID text when it has none.
    QString id;
    /// The event's title; "(Untitled)" when it has none.
    QString title;
    QDateTime startDate;
    QDateTime endDate;
    std::optional<QString> location;
    std::optional<QString> calendarTitle;
    std::optional<CalendarColor> calendarColor;
    bool isAllDay = false;
    /// The first video-meeting link of the event (see `MeetingLinks`); none
    /// for a cancelled event, which is not to be joined.
    std::optional<QUrl> meetingURL;
    /// The event is called off: its row says so before the title.
    bool isCancelled = false;

    friend bool operator==(const CalendarEventSnapshot&, const CalendarEventSnapshot&) = default;
};

} // namespace Orv
