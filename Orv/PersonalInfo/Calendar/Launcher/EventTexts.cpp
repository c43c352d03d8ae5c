// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/EventTexts.h"

#include "Core/Formatting/DateStyles.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Orv::EventTexts {

namespace {

const QString rangeSeparator = u" – "_s;

} // namespace

QString shortTimeRange(const CalendarEventSnapshot& event) {
    if (event.isAllDay)
        return u"All-day"_s;
    return DateStyles::shortTime(event.startDate) + rangeSeparator +
           DateStyles::shortTime(event.endDate);
}

QString timeRange(const CalendarEventSnapshot& event) {
    if (event.isAllDay)
        return u"All-day "_s + DateStyles::mediumDate(event.startDate);
    if (event.startDate.toLocalTime().date() == event.endDate.toLocalTime().date())
        return DateStyles::mediumDate(event.startDate) + u", "_s + shortTimeRange(event);
    return DateStyles::mediumDateShortTime(event.startDate) + rangeSeparator +
           DateStyles::mediumDateShortTime(event.endDate);
}

QString details(const CalendarEventSnapshot& event) {
    QStringList lines{event.title, u"Time: "_s + timeRange(event)};
    if (event.location && !event.location->isEmpty())
        lines.append(u"Location: "_s + *event.location);
    if (event.calendarTitle && !event.calendarTitle->isEmpty())
        lines.append(u"Calendar: "_s + *event.calendarTitle);
    if (event.meetingURL)
        lines.append(u"Meeting Link: "_s + event.meetingURL->toString(QUrl::FullyEncoded));
    return lines.join(u'\n');
}

} // namespace Orv::EventTexts
