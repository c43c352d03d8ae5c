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

// Turns the event a QML row hands over into the values that row shows. Data set before the
// component is complete are only stored; componentComplete then derives everything once through
// update. Later data go through update if they differ, while an equal event goes through readClock
// alone, which reports whether a clock-dependent value moved. The static functions take the time
// as an argument and keep no state, so the rules can be used without a row.
bool EventRowFacts::isRunning(const QDateTime& start, const QDateTime& end, bool isAllDay,
                              const QDateTime& now) {
    return !isAllDay && start <= now && now < end;
}

// The end instant belongs to neither state: an event from 10:00 to 11:00 read at exactly 11:00 is
// no longer running and not yet past.
bool EventRowFacts::isPast(const QDateTime& end, bool isAllDay, const QDateTime& now) {
    return !isAllDay && end < now;
}

QString EventRowFacts::dayLabel(const QDateTime& start, const QDateTime& now,
                                const QLocale& locale) {
    const QDate day = start.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    // Counts calendar days in local time, not elapsed hours: at 23:50 an event starting at 00:10
    // gives 1, "Tomorrow", though it is twenty minutes away.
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
    // The list hands a shown row its result again at every publish: for the
    // same event only what follows the clock is read again, and nothing is
    // signalled unless it moved (each signal re-evaluates the row's bindings).
    const bool same = m_complete && m_isEvent && rowData == m_rowData;
    // Stored only after the comparison above, which would otherwise compare the new data with
    // themselves.
    m_rowData = rowData;
    if (!m_complete)
        return;
    if (!same) {
        update();
        return;
    }
    if (readClock(m_rowData.value<EventRowData>().event))
        Q_EMIT changed();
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
    // UTC is enough: QDateTime compares instants, and dayLabel converts to local time before it
    // takes the date.
    return QDateTime::currentDateTimeUtc();
}

void EventRowFacts::update() {
    // Another renderer's data, or none, reads as an event without times.
    const CalendarEventSnapshot event = m_rowData.value<EventRowData>().event;
    const QDateTime& start = event.startDate;
    const QDateTime& end = event.endDate;
    m_isEvent = start.isValid() && end.isValid();
    // Needs m_isEvent set first, since readClock decides by it. The answer is dropped because
    // update signals in any case.
    readClock(event);
    m_startTime = m_isEvent ? DateStyles::shortTime(start) : QString();
    m_endTime = m_isEvent ? DateStyles::shortTime(end) : QString();
    m_hasChip = m_isEvent && event.meetingURL.has_value();
    m_chip = m_hasChip ? chip(*event.meetingURL) : Chip();
    const QColor color = event.calendarColor ? event.calendarColor->toColor() : QColor();
    m_calendarColor = color.isValid() ? color : QColor();
    // Signalled last, so bindings that read several properties see one consistent set.
    Q_EMIT changed();
}

bool EventRowFacts::readClock(const CalendarEventSnapshot& event) {
    // One reading serves all three values. Without an event they fall back to false and empty,
    // which clears what an earlier event left.
    const QDateTime current = m_isEvent ? now() : QDateTime();
    const bool running =
        m_isEvent && isRunning(event.startDate, event.endDate, event.isAllDay, current);
    const bool past = m_isEvent && isPast(event.endDate, event.isAllDay, current);
    QString day = m_isEvent ? dayLabel(event.startDate, current) : QString();
    // Compared before the members are overwritten below.
    const bool moved = running != m_isRunning || past != m_isPast || day != m_dayLabel;
    m_isRunning = running;
    m_isPast = past;
    m_dayLabel = std::move(day);
    return moved;
}

} // namespace Orv
