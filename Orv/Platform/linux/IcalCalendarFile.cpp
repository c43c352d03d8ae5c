// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/IcalCalendarFile.h"

#include "Platform/linux/CalendarLogging.h"
#include "Platform/linux/IcalTimeZones.h"

#include <QDateTime>
#include <QHash>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

constexpr qint64 secondsPerDay = 86'400;

// A file begins with its calendar, perhaps after a byte-order mark and blank
// lines; libical would read anything else as a component of its own making.
bool looksLikeICalendar(const QByteArray& bytes) {
    QByteArrayView text(bytes);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    text = text.trimmed();
    constexpr QByteArrayView begin("BEGIN:VCALENDAR");
    return text.size() >= begin.size() &&
           QByteArrayView(text.first(begin.size())).compare(begin, Qt::CaseInsensitive) == 0;
}

std::optional<QString> textOf(icalcomponent* event, icalproperty_kind kind) {
    icalproperty* property = icalcomponent_get_first_property(event, kind);
    if (!property)
        return std::nullopt;
    const char* value = icalvalue_get_text(icalproperty_get_value(property));
    return value ? QString::fromUtf8(value) : QString();
}

// The VTIMEZONE blocks as the file writes them, in file order.
QList<QByteArrayView> timeZoneBlocks(QByteArrayView bytes) {
    QList<QByteArrayView> blocks;
    qsizetype from = 0;
    while (true) {
        const qsizetype begin = bytes.indexOf("BEGIN:VTIMEZONE", from);
        if (begin < 0)
            return blocks;
        const qsizetype end = bytes.indexOf("END:VTIMEZONE", begin);
        if (end < 0)
            return blocks;
        blocks.append(bytes.sliced(begin, end - begin));
        from = end;
    }
}

class ZoneResolver {
public:
    ZoneResolver(icalcomponent* calendar, QList<QByteArrayView> blocks, const QString& fileName,
                 IcalTimeZones& zones, std::vector<std::shared_ptr<icaltimezone>>& held)
        : m_fileName(fileName) {
        QList<icalcomponent*> definitions;
        for (icalcomponent* definition =
                 icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT);
             definition;
             definition = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT))
            definitions.append(definition);
        // The file's own text names each definition when the blocks line up
        // with what libical read; otherwise the definitions are written out.
        if (blocks.size() != definitions.size())
            blocks.clear();
        for (qsizetype at = 0; at < definitions.size(); ++at) {
            std::shared_ptr<icaltimezone> zone =
                zones.zoneFor(definitions[at], blocks.isEmpty() ? QByteArrayView() : blocks[at]);
            if (!zone)
                continue;
            m_defined.insert(QByteArray(icaltimezone_get_tzid(zone.get())), zone.get());
            held.push_back(std::move(zone));
        }
    }

    // The time of `property` with its zone set: the file's own definition of
    // its TZID first, then libical's zone of that name; an unknown name is
    // read as floating, as a calendar program would.
    icaltimetype placed(icalproperty* property, icaltimetype time) {
        if (time.is_date || icaltime_is_utc(time))
            return time;
        icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
        const char* tzid = parameter ? icalparameter_get_tzid(parameter) : nullptr;
        time.zone = nullptr;
        if (!tzid || !*tzid)
            return time;
        if (icaltimezone* zone = zoneNamed(tzid))
            time.zone = zone;
        return time;
    }

private:
    icaltimezone* zoneNamed(const char* tzid) {
        const QByteArray name(tzid);
        if (icaltimezone* defined = m_defined.value(name))
            return defined;
        if (icaltimezone* builtin = icaltimezone_get_builtin_timezone(tzid))
            return builtin;
        if (icaltimezone* builtin = icaltimezone_get_builtin_timezone_from_tzid(tzid))
            return builtin;
        if (!m_reportedUnknown) {
            m_reportedUnknown = true;
            qCWarning(lcCalendar).noquote()
                << u"orv: calendar file %1 names a time zone it does not define and "
                   u"that is not known; its times are read as local times"_s.arg(m_fileName);
        }
        return nullptr;
    }

    const QString& m_fileName;
    QHash<QByteArray, icaltimezone*> m_defined;
    bool m_reportedUnknown = false;
};

// Whole days from `start` to `end`, both dates.
qint64 daysBetween(const icaltimetype& start, const icaltimetype& end) {
    return QDate(start.year, start.month, start.day).daysTo(QDate(end.year, end.month, end.day));
}

void readLength(icalcomponent* component, ZoneResolver& resolver, IcalEvent& event) {
    if (icalproperty* endProperty =
            icalcomponent_get_first_property(component, ICAL_DTEND_PROPERTY)) {
        const icaltimetype end = resolver.placed(endProperty, icalproperty_get_dtend(endProperty));
        if (!icaltime_is_null_time(end)) {
            event.length = event.isAllDay
                               ? daysBetween(event.start, end)
                               : icalTimeToDateTime(event.start).secsTo(icalTimeToDateTime(end));
        }
    } else if (icalproperty* duration =
                   icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY)) {
        const int seconds = icaldurationtype_as_int(icalproperty_get_duration(duration));
        event.length = event.isAllDay ? seconds / secondsPerDay : seconds;
    }
    // An end before the start, or none: no length, but a day when all-day.
    if (event.length <= 0)
        event.length = event.isAllDay ? 1 : 0;
}

void readRecurrence(icalcomponent* component, ZoneResolver& resolver, IcalEvent& event) {
    for (icalproperty* rule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY);
         rule; rule = icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY)) {
        if (const char* text = icalproperty_get_value_as_string(rule))
            event.rules.append(QByteArray(text));
    }
    for (icalproperty* date = icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY);
         date; date = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(date);
        if (!icaltime_is_null_time(value.time)) {
            event.extraDates.append({resolver.placed(date, value.time), std::nullopt});
        } else if (!icaltime_is_null_time(value.period.start)) {
            const icaltimetype start = resolver.placed(date, value.period.start);
            icaltimetype end = value.period.end;
            if (icaltime_is_null_time(end))
                end = icaltime_add(start, value.period.duration);
            else
                end = resolver.placed(date, end);
            event.extraDates.append({start, end});
        }
    }
    for (icalproperty* date = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY);
         date; date = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype value = icalproperty_get_exdate(date);
        if (!icaltime_is_null_time(value))
            event.excludedDates.append(resolver.placed(date, value));
    }
    if (icalproperty* replaced =
            icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY)) {
        const icaltimetype value = icalproperty_get_recurrenceid(replaced);
        if (!icaltime_is_null_time(value))
            event.recurrenceId = resolver.placed(replaced, value);
    }
}

std::optional<IcalEvent> readEvent(icalcomponent* component, ZoneResolver& resolver) {
    icalproperty* startProperty =
        icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
    if (!startProperty)
        return std::nullopt;
    IcalEvent event;
    event.start = resolver.placed(startProperty, icalproperty_get_dtstart(startProperty));
    if (icaltime_is_null_time(event.start) || !icaltime_is_valid_time(event.start))
        return std::nullopt;
    event.isAllDay = event.start.is_date;
    event.uid = textOf(component, ICAL_UID_PROPERTY).value_or(QString());
    event.title = textOf(component, ICAL_SUMMARY_PROPERTY);
    event.location = textOf(component, ICAL_LOCATION_PROPERTY);
    event.notes = textOf(component, ICAL_DESCRIPTION_PROPERTY);
    if (icalproperty* link = icalcomponent_get_first_property(component, ICAL_URL_PROPERTY)) {
        if (const char* text = icalproperty_get_url(link)) {
            const QUrl url(QString::fromUtf8(text));
            if (url.isValid() && !url.isEmpty())
                event.url = url;
        }
    }
    if (icalproperty* status = icalcomponent_get_first_property(component, ICAL_STATUS_PROPERTY))
        event.isCancelled = icalproperty_get_status(status) == ICAL_STATUS_CANCELLED;
    readLength(component, resolver, event);
    readRecurrence(component, resolver, event);
    return event;
}

void readCalendar(icalcomponent* calendar, QList<QByteArrayView> blocks, const QString& fileName,
                  IcalTimeZones& zones, QList<IcalEvent>& events,
                  std::vector<std::shared_ptr<icaltimezone>>& held) {
    ZoneResolver resolver(calendar, std::move(blocks), fileName, zones, held);
    for (icalcomponent* component =
             icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         component; component = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        if (std::optional<IcalEvent> event = readEvent(component, resolver))
            events.append(std::move(*event));
    }
}

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};

} // namespace

std::shared_ptr<const IcalCalendarFile>
IcalCalendarFile::parse(const QByteArray& bytes, const QString& fileName, IcalTimeZones& zones) {
    if (!looksLikeICalendar(bytes))
        return nullptr;
    const std::unique_ptr<icalcomponent, ComponentDeleter> root(
        icalparser_parse_string(bytes.constData()));
    if (!root)
        return nullptr;
    auto file = std::make_shared<IcalCalendarFile>();
    file->m_fileName = fileName;
    switch (icalcomponent_isa(root.get())) {
    case ICAL_VCALENDAR_COMPONENT:
        readCalendar(root.get(), timeZoneBlocks(bytes), fileName, zones, file->m_events,
                     file->m_zones);
        break;
    case ICAL_XROOT_COMPONENT:
        // Several calendars in one file.
        for (icalcomponent* calendar =
                 icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             calendar;
             calendar = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            readCalendar(calendar, {}, fileName, zones, file->m_events, file->m_zones);
        break;
    default:
        return nullptr;
    }
    return file;
}

QDateTime icalTimeToDateTime(const icaltimetype& time) {
    const QDate date(time.year, time.month, time.day);
    if (time.is_date)
        return QDateTime(date, QTime(0, 0));
    if (!time.zone)
        return QDateTime(date, QTime(time.hour, time.minute, time.second));
    if (icaltime_is_utc(time))
        return QDateTime(date, QTime(time.hour, time.minute, time.second), Qt::UTC);
    return QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(time, time.zone), Qt::UTC);
}

} // namespace Orv
