// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/EventTexts.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Orv::EventTexts {

namespace {

// Words an event's times for its row and for the text that is copied from it. `details` builds on
// `timeRange`, which in turn uses `shortTimeRange` when the event starts and ends on the same
// local day.
const QString rangeSeparator = u" – "_s;

} // namespace

QString shortTimeRange(const CalendarEventSnapshot& event, const DateFormatter& dates) {
    if (event.isAllDay)
        return u"All-day"_s;
    return dates.shortTime(event.startDate) + rangeSeparator + dates.shortTime(event.endDate);
}

QString timeRange(const CalendarEventSnapshot& event, const DateFormatter& dates) {
    if (event.isAllDay)
        return u"All-day "_s + dates.mediumDate(event.startDate);
    // Both ends are compared as local dates, so 22:00 to 00:00 counts as two days and takes the
    // longer form below.
    if (event.startDate.toLocalTime().date() == event.endDate.toLocalTime().date())
        return dates.mediumDate(event.startDate) + u", "_s + shortTimeRange(event, dates);
    return dates.mediumDateShortTime(event.startDate) + rangeSeparator +
           dates.mediumDateShortTime(event.endDate);
}

QString details(const CalendarEventSnapshot& event, const DateFormatter& dates) {
    QStringList lines{event.title, u"Time: "_s + timeRange(event, dates)};
    if (event.location && !event.location->isEmpty())
        lines.append(u"Location: "_s + *event.location);
    if (event.calendarTitle && !event.calendarTitle->isEmpty())
        lines.append(u"Calendar: "_s + *event.calendarTitle);
    // Full encoding keeps spaces and non-ASCII characters percent-encoded, so the pasted link
    // stays in one piece.
    if (event.meetingURL)
        lines.append(u"Meeting Link: "_s + event.meetingURL->toString(QUrl::FullyEncoded));
    return lines.join(u'\n');
}

} // namespace Orv::EventTexts
