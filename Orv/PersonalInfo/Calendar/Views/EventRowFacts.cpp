// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Views/EventRowFacts.h"

#include "Core/Async/Clock.h"
#include "Core/Formatting/DateStyles.h"
#include "PersonalInfo/Calendar/Launcher/EventRowData.h"
#include "PersonalInfo/Calendar/MeetingLinks.h"
#include "PersonalInfo/PersonalInfoViewServices.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace Orv {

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

void EventRowFacts::setRowData(const QVariant& rowData) {
    m_rowData = rowData;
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
    // Another renderer's data, or none, reads as an event without times.
    const CalendarEventSnapshot event = m_rowData.value<EventRowData>().event;
    const QDateTime& start = event.startDate;
    const QDateTime& end = event.endDate;
    const bool allDay = event.isAllDay;
    m_isEvent = start.isValid() && end.isValid();
    const QDateTime current = m_isEvent ? now() : QDateTime();
    m_isRunning = m_isEvent && isRunning(start, end, allDay, current);
    m_isPast = m_isEvent && isPast(end, allDay, current);
    m_dayLabel = m_isEvent ? dayLabel(start, current) : QString();
    m_startTime = m_isEvent ? DateStyles::shortTime(start) : QString();
    m_endTime = m_isEvent ? DateStyles::shortTime(end) : QString();
    m_hasChip = m_isEvent && event.meetingURL.has_value();
    m_chip = m_hasChip ? chip(*event.meetingURL) : Chip();
    const QColor color = event.calendarColor ? event.calendarColor->toColor() : QColor();
    m_calendarColor = color.isValid() ? color : QColor();
    Q_EMIT changed();
}

} // namespace Orv
