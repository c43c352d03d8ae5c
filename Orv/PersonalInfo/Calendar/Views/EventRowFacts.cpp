// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Views/EventRowFacts.h"

#include "Core/Async/Clock.h"
#include "Core/Formatting/DateStyles.h"
#include "PersonalInfo/Calendar/CalendarEventSnapshot.h"
#include "PersonalInfo/Calendar/MeetingLinks.h"
#include "PersonalInfo/PersonalInfoViewServices.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

const QString titleKey = u"title"_s;
const QString startKey = u"startDate"_s;
const QString endKey = u"endDate"_s;
const QString allDayKey = u"isAllDay"_s;
const QString locationKey = u"location"_s;
const QString calendarTitleKey = u"calendarTitle"_s;
const QString calendarColorKey = u"calendarColor"_s;
const QString meetingURLKey = u"meetingURL"_s;

} // namespace

QVariantMap EventRowFacts::detailsFor(const CalendarEventSnapshot& event) {
    QVariantMap details{{titleKey, event.title},
                        {startKey, event.startDate},
                        {endKey, event.endDate},
                        {allDayKey, event.isAllDay}};
    if (event.location)
        details.insert(locationKey, *event.location);
    if (event.calendarTitle)
        details.insert(calendarTitleKey, *event.calendarTitle);
    if (event.calendarColor)
        details.insert(calendarColorKey, event.calendarColor->toColor());
    if (event.meetingURL)
        details.insert(meetingURLKey, event.meetingURL->toString());
    return details;
}

bool EventRowFacts::isRunning(const QDateTime& start, const QDateTime& end, bool isAllDay,
                              const QDateTime& now) {
    return !isAllDay && start <= now && now < end;
}

bool EventRowFacts::isPast(const QDateTime& end, bool isAllDay, const QDateTime& now) {
    return !isAllDay && end < now;
}

QString EventRowFacts::dayLabel(const QDateTime& start, const QDateTime& now,
                                const QLocale& locale) {
    const QDate day = start.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    const qint64 offset = today.daysTo(day);
    if (offset == 0)
        return {};
    if (offset == -1)
        return u"Yesterday"_s;
    if (offset == 1)
        return u"Tomorrow"_s;
    return locale.toString(day, u"ddd, MMM d"_s);
}

EventRowFacts::Chip EventRowFacts::chip(const QUrl& url) {
    if (const MeetingLinks::Service* service =
            MeetingLinks::serviceForHost(url.host(QUrl::FullyDecoded).toLower()))
        return {service->chipLabel.toString(), service->chipTint};
    return {u"Join"_s, std::nullopt};
}

EventRowFacts::EventRowFacts(QObject* parent)
    : QObject(parent) {}

void EventRowFacts::setDetails(const QVariantMap& details) {
    m_details = details;
    if (m_complete)
        update();
}

void EventRowFacts::componentComplete() {
    m_complete = true;
    update();
}

QString EventRowFacts::chipTint() const {
    return m_chip.tint ? tileTintName(*m_chip.tint) : QString();
}

QDateTime EventRowFacts::now() const {
    // A view shown without the services (a preview) reads the wall clock.
    if (const PersonalInfoViewServices* services = PersonalInfoViewServices::of(qmlEngine(this)))
        return services->clock().now();
    return QDateTime::currentDateTimeUtc();
}

void EventRowFacts::update() {
    const QDateTime start = m_details.value(startKey).toDateTime();
    const QDateTime end = m_details.value(endKey).toDateTime();
    const bool allDay = m_details.value(allDayKey).toBool();
    m_isEvent = start.isValid() && end.isValid();
    const QDateTime current = m_isEvent ? now() : QDateTime();
    m_isRunning = m_isEvent && isRunning(start, end, allDay, current);
    m_isPast = m_isEvent && isPast(end, allDay, current);
    m_dayLabel = m_isEvent ? dayLabel(start, current) : QString();
    m_startTime = m_isEvent ? DateStyles::shortTime(start) : QString();
    m_endTime = m_isEvent ? DateStyles::shortTime(end) : QString();
    const QVariant meetingURL = m_details.value(meetingURLKey);
    m_hasChip = m_isEvent && meetingURL.isValid();
    m_chip = m_hasChip ? chip(QUrl(meetingURL.toString())) : Chip();
    const QColor color = m_details.value(calendarColorKey).value<QColor>();
    m_calendarColor = color.isValid() ? color : QColor();
    Q_EMIT changed();
}

} // namespace Orv
