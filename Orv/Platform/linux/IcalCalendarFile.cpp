// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/IcalCalendarFile.h"

#include "Core/Time/WallClockTime.h"
#include "Platform/linux/CalendarLogging.h"
#include "Platform/linux/IcalTimeZones.h"
#include "Platform/linux/IcalZoneCheck.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <cstring>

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

// The text of the first `kind` property of `event` as libical gives it,
// UTF-8; none without one.
std::optional<QByteArrayView> textOf(icalcomponent* event, icalproperty_kind kind) {
    icalproperty* property = icalcomponent_get_first_property(event, kind);
    if (!property)
        return std::nullopt;
    const char* value = icalvalue_get_text(icalproperty_get_value(property));
    return value ? QByteArrayView(value) : QByteArrayView();
}

bool startsWithNoCase(QByteArrayView line, QByteArrayView prefix) {
    return line.size() >= prefix.size() &&
           line.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

// The properties the events are read from (`readEvent`); libical is given
// no others.
constexpr std::array readProperties{
    QByteArrayView("UID"),           QByteArrayView("SUMMARY"), QByteArrayView("LOCATION"),
    QByteArrayView("DESCRIPTION"),   QByteArrayView("URL"),     QByteArrayView("STATUS"),
    QByteArrayView("DTSTART"),       QByteArrayView("DTEND"),   QByteArrayView("DURATION"),
    QByteArrayView("RRULE"),         QByteArrayView("RDATE"),   QByteArrayView("EXDATE"),
    QByteArrayView("RECURRENCE-ID"),
};

bool isReadProperty(QByteArrayView line) {
    qsizetype end = 0;
    while (end < line.size() && line[end] != ':' && line[end] != ';')
        ++end;
    const QByteArrayView name = line.first(end);
    return std::any_of(readProperties.begin(), readProperties.end(), [name](QByteArrayView read) {
        return read.size() == name.size() && read.compare(name, Qt::CaseInsensitive) == 0;
    });
}

// A VTIMEZONE block directly inside a file's calendar.
struct TimeZoneBlock {
    /// From its BEGIN line up to its END line: what names the definition.
    QByteArrayView text;
    /// The whole block, END line included.
    QByteArrayView whole;
};

// What libical is given of a file: its calendar without the VTIMEZONE blocks,
// which are kept aside in file order, and without the properties no event is
// read from. Files synced from one server each repeat the same zones, often
// more lines than their events, and carry attendees, stamps and vendor
// properties nothing here reads.
struct TrimmedCalendar {
    QList<TimeZoneBlock> zones;
    QByteArray rest;
};

// None when the file is not one well-nested calendar: then it is read whole,
// as libical sees it. Lines are split where libical splits them; a folded
// line goes with the line it continues.
std::optional<TrimmedCalendar> trimmedCalendar(QByteArrayView bytes) {
    TrimmedCalendar trimmed;
    trimmed.rest.reserve(bytes.size());
    QList<QByteArrayView> open;
    int calendars = 0;
    qsizetype zoneBegin = -1;
    qsizetype at = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        trimmed.rest += bytes.first(3);
        at = 3;
    }
    while (at < bytes.size()) {
        qsizetype newline = bytes.indexOf('\n', at);
        QByteArrayView line = bytes.sliced(at, (newline < 0 ? bytes.size() : newline) - at);
        if (line.endsWith('\r'))
            line.chop(1);
        qsizetype next = newline < 0 ? bytes.size() : newline + 1;
        while (next < bytes.size() && (bytes[next] == ' ' || bytes[next] == '\t')) {
            newline = bytes.indexOf('\n', next);
            next = newline < 0 ? bytes.size() : newline + 1;
        }
        const QByteArrayView logicalLine = bytes.sliced(at, next - at);
        bool keep = open.isEmpty() || (zoneBegin < 0 && isReadProperty(line));
        if (startsWithNoCase(line, "BEGIN:")) {
            const QByteArrayView name = line.sliced(6);
            if (open.isEmpty() &&
                (name.compare("VCALENDAR", Qt::CaseInsensitive) != 0 || ++calendars > 1))
                return std::nullopt;
            if (open.size() == 1 && name.compare("VTIMEZONE", Qt::CaseInsensitive) == 0)
                zoneBegin = at;
            keep = zoneBegin < 0;
            open.append(name);
        } else if (startsWithNoCase(line, "END:")) {
            if (open.isEmpty() || open.last().compare(line.sliced(4), Qt::CaseInsensitive) != 0)
                return std::nullopt;
            open.removeLast();
            keep = zoneBegin < 0;
            if (open.size() == 1 && zoneBegin >= 0) {
                trimmed.zones.append({bytes.sliced(zoneBegin, at - zoneBegin),
                                      bytes.sliced(zoneBegin, next - zoneBegin)});
                zoneBegin = -1;
            }
        }
        if (keep)
            trimmed.rest += logicalLine;
        at = next;
    }
    if (!open.isEmpty() || calendars != 1)
        return std::nullopt;
    return trimmed;
}

QList<icalcomponent*> timeZoneDefinitions(icalcomponent* calendar) {
    QList<icalcomponent*> definitions;
    for (icalcomponent* definition =
             icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT);
         definition;
         definition = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT))
        definitions.append(definition);
    return definitions;
}

class ZoneResolver {
public:
    // `zones`: the zones the calendar defines. A TZID is to be defined once;
    // when a file defines one twice, the first definition holds.
    // `refused`: the TZIDs whose definitions in the file were not accepted
    // (`hasBoundedObservances`); a line said so already.
    ZoneResolver(const std::vector<std::shared_ptr<icaltimezone>>& zones,
                 const QSet<QString>& refused, const QString& fileName)
        : m_fileName(fileName)
        , m_refused(refused) {
        for (const std::shared_ptr<icaltimezone>& zone : zones)
            m_defined.push_back(zone.get());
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
        // A file defines a zone or two: a look along the list is quickest.
        const auto defined =
            std::find_if(m_defined.begin(), m_defined.end(), [tzid](icaltimezone* zone) {
                const char* name = icaltimezone_get_tzid(zone);
                return name && std::strcmp(name, tzid) == 0;
            });
        if (defined != m_defined.end())
            return *defined;
        if (icaltimezone* builtin = icaltimezone_get_builtin_timezone(tzid))
            return builtin;
        if (icaltimezone* builtin = icaltimezone_get_builtin_timezone_from_tzid(tzid))
            return builtin;
        if (!m_reportedUnknown && !m_refused.contains(QString::fromUtf8(tzid))) {
            m_reportedUnknown = true;
            qCWarning(lcCalendar).noquote()
                << u"orv: calendar file %1 names a time zone it does not define and "
                   u"that is not known; its times are read as local times"_s.arg(m_fileName);
        }
        return nullptr;
    }

    const QString& m_fileName;
    const QSet<QString>& m_refused;
    std::vector<icaltimezone*> m_defined;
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

void readRecurrence(icalcomponent* component, ZoneResolver& resolver, IcalRepeats& repeats) {
    for (icalproperty* rule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY);
         rule; rule = icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY)) {
        if (const char* text = icalproperty_get_value_as_string(rule))
            repeats.rules.append(QByteArray(text));
    }
    for (icalproperty* date = icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY);
         date; date = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(date);
        if (!icaltime_is_null_time(value.time)) {
            repeats.extraDates.append({resolver.placed(date, value.time), std::nullopt});
        } else if (!icaltime_is_null_time(value.period.start)) {
            const icaltimetype start = resolver.placed(date, value.period.start);
            icaltimetype end = value.period.end;
            if (icaltime_is_null_time(end))
                end = icaltime_add(start, value.period.duration);
            else
                end = resolver.placed(date, end);
            repeats.extraDates.append({start, end});
        }
    }
    for (icalproperty* date = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY);
         date; date = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype value = icalproperty_get_exdate(date);
        if (!icaltime_is_null_time(value))
            repeats.excludedDates.append(resolver.placed(date, value));
    }
    if (icalproperty* replaced =
            icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY)) {
        const icaltimetype value = icalproperty_get_recurrenceid(replaced);
        if (!icaltime_is_null_time(value))
            repeats.recurrenceId = resolver.placed(replaced, value);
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
    std::optional<QByteArrayView> link;
    if (icalproperty* property = icalcomponent_get_first_property(component, ICAL_URL_PROPERTY)) {
        if (const char* text = icalproperty_get_url(property)) {
            const QUrl url(QString::fromUtf8(text));
            if (url.isValid() && !url.isEmpty())
                link = QByteArrayView(text);
        }
    }
    // Libical's texts stay valid until the component changes: they are
    // copied here, once, into the event's own buffer.
    event.texts = PackedTexts<IcalEvent::TextCount>({
        textOf(component, ICAL_UID_PROPERTY).value_or(QByteArrayView()),
        textOf(component, ICAL_SUMMARY_PROPERTY),
        textOf(component, ICAL_LOCATION_PROPERTY),
        textOf(component, ICAL_DESCRIPTION_PROPERTY),
        link,
    });
    if (icalproperty* status = icalcomponent_get_first_property(component, ICAL_STATUS_PROPERTY))
        event.isCancelled = icalproperty_get_status(status) == ICAL_STATUS_CANCELLED;
    readLength(component, resolver, event);
    auto repeats = std::make_unique<IcalRepeats>();
    readRecurrence(component, resolver, *repeats);
    if (!repeats->rules.isEmpty() || !repeats->extraDates.isEmpty() ||
        !repeats->excludedDates.isEmpty() || repeats->recurrenceId)
        event.repeats = std::move(repeats);
    return event;
}

void readCalendar(icalcomponent* calendar, const std::vector<std::shared_ptr<icaltimezone>>& zones,
                  const QSet<QString>& refused, const QString& fileName,
                  std::vector<IcalEvent>& events) {
    ZoneResolver resolver(zones, refused, fileName);
    for (icalcomponent* component =
             icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         component; component = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        if (std::optional<IcalEvent> event = readEvent(component, resolver))
            events.push_back(std::move(*event));
    }
}

// Whether `definition` may become a zone; when not, says so in one line and
// adds its TZID to `refused`.
bool acceptZone(icalcomponent* definition, const QString& fileName, QSet<QString>& refused) {
    if (hasBoundedObservances(definition))
        return true;
    const QString tzid = timeZoneId(definition);
    qCWarning(lcCalendar).noquote() << u"orv: "_s + unboundedZoneMessage(fileName, tzid);
    refused.insert(tzid);
    return false;
}

// Adds the zones `definitions` make to `defined`, named by `texts` when
// given (one per definition), else by writing each one out.
void addZones(const QList<icalcomponent*>& definitions, const QList<QByteArrayView>& texts,
              IcalTimeZones& zones, std::vector<std::shared_ptr<icaltimezone>>& defined,
              const QString& fileName, QSet<QString>& refused) {
    for (qsizetype at = 0; at < definitions.size(); ++at) {
        if (!acceptZone(definitions[at], fileName, refused))
            continue;
        if (std::shared_ptr<icaltimezone> zone =
                zones.zoneFor(definitions[at], texts.isEmpty() ? QByteArrayView() : texts[at]))
            defined.push_back(std::move(zone));
    }
}

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};

using ParsedComponent = std::unique_ptr<icalcomponent, ComponentDeleter>;

ParsedComponent parsed(const char* text) {
    return ParsedComponent(icalparser_parse_string(text));
}

// The zone of the VTIMEZONE block `whole` (`text` being the part that names
// it): the zone made before from the same text, else one made from the block
// read on its own, null when it defines none or is refused (`acceptZone`).
// Nothing when libical reads the block as something other than one time zone.
std::optional<std::shared_ptr<icaltimezone>> zoneOfBlock(QByteArrayView whole, QByteArrayView text,
                                                         IcalTimeZones& zones,
                                                         const QString& fileName,
                                                         QSet<QString>& refused) {
    if (std::shared_ptr<icaltimezone> known = zones.known(text))
        return known;
    const ParsedComponent definition = parsed(whole.toByteArray().constData());
    if (!definition || icalcomponent_isa(definition.get()) != ICAL_VTIMEZONE_COMPONENT)
        return std::nullopt;
    if (!acceptZone(definition.get(), fileName, refused))
        return nullptr;
    return zones.zoneFor(definition.get(), text);
}

// A nonexistent local time (in the gap when clocks go forward) read as
// RFC 5545 reads it: with the offset in force before the gap, so 02:30 on
// that night is 03:30. Libical reads it with the offset after the gap, an
// hour early; `converted` is its reading.
time_t acrossGap(const icaltimetype& time, time_t converted) {
    const auto offsetAt = [&time](time_t instant) -> qint64 {
        icaltimetype wall = icaltime_from_timet_with_zone(instant, 0, time.zone);
        wall.zone = nullptr;
        return qint64(icaltime_as_timet(wall)) - qint64(instant);
    };
    icaltimetype wall = time;
    wall.zone = nullptr;
    const qint64 wallSeconds = qint64(icaltime_as_timet(wall));
    const qint64 shown = offsetAt(converted);
    if (wallSeconds - shown == qint64(converted))
        return converted; // the time exists
    const qint64 used = wallSeconds - qint64(converted);
    return time_t(wallSeconds - std::min(used, shown));
}

} // namespace

std::shared_ptr<const IcalCalendarFile>
IcalCalendarFile::parse(const QByteArray& bytes, const QString& fileName, IcalTimeZones& zones) {
    std::shared_ptr<IcalCalendarFile> file = parseWhole(bytes, fileName, zones);
    if (!file)
        return nullptr;
    // Most files of a calendar folder that hold no event are its tasks: they
    // share one value rather than each keeping an empty one.
    if (file->m_events.empty() && file->m_zones.empty() && file->m_refusedZones.isEmpty()) {
        static const std::shared_ptr<const IcalCalendarFile> noEvents =
            std::make_shared<const IcalCalendarFile>();
        return noEvents;
    }
    file->m_events.shrink_to_fit();
    file->m_zones.shrink_to_fit();
    return file;
}

std::shared_ptr<IcalCalendarFile> IcalCalendarFile::parseWhole(const QByteArray& bytes,
                                                               const QString& fileName,
                                                               IcalTimeZones& zones) {
    if (!looksLikeICalendar(bytes))
        return nullptr;
    auto file = std::make_shared<IcalCalendarFile>();
    // A zone block seen before takes the zone made then, a new one is read on
    // its own: either way each zone is known with its block, in file order
    // (libical lists a calendar's definitions in an order of its own).
    ParsedComponent root;
    if (const std::optional<TrimmedCalendar> trimmed = trimmedCalendar(bytes)) {
        std::vector<std::shared_ptr<icaltimezone>> defined;
        bool whole = true;
        for (const TimeZoneBlock& block : trimmed->zones) {
            const std::optional<std::shared_ptr<icaltimezone>> zone =
                zoneOfBlock(block.whole, block.text, zones, fileName, file->m_refusedZones);
            if (!zone) {
                whole = false;
                break;
            }
            if (*zone)
                defined.push_back(*zone);
        }
        if (whole) {
            root = parsed(trimmed->rest.constData());
            if (root && icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT &&
                timeZoneDefinitions(root.get()).isEmpty()) {
                file->m_zones = std::move(defined);
                readCalendar(root.get(), file->m_zones, file->m_refusedZones, fileName,
                             file->m_events);
                return file;
            }
        }
        // Otherwise the whole file is read as libical sees it.
        root.reset();
        file->m_refusedZones.clear();
    }
    if (!root)
        root = parsed(bytes.constData());
    if (!root)
        return nullptr;
    switch (icalcomponent_isa(root.get())) {
    case ICAL_VCALENDAR_COMPONENT:
        addZones(timeZoneDefinitions(root.get()), {}, zones, file->m_zones, fileName,
                 file->m_refusedZones);
        readCalendar(root.get(), file->m_zones, file->m_refusedZones, fileName, file->m_events);
        break;
    case ICAL_XROOT_COMPONENT:
        // Several calendars in one file.
        for (icalcomponent* calendar =
                 icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             calendar;
             calendar = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT)) {
            std::vector<std::shared_ptr<icaltimezone>> defined;
            QSet<QString> refused;
            addZones(timeZoneDefinitions(calendar), {}, zones, defined, fileName, refused);
            readCalendar(calendar, defined, refused, fileName, file->m_events);
            file->m_zones.insert(file->m_zones.end(), defined.begin(), defined.end());
        }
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
    const QTime clock(time.hour, time.minute, time.second);
    if (!time.zone) {
        const QDateTime local(date, clock);
        // A local time the clocks skip: the offset before the gap, as above.
        if (!local.isValid() && date.isValid() && clock.isValid())
            return wallClockTime(date, clock, QTimeZone::systemTimeZone()).toLocalTime();
        return local;
    }
    if (icaltime_is_utc(time))
        return QDateTime(date, clock, Qt::UTC);
    return QDateTime::fromSecsSinceEpoch(
        acrossGap(time, icaltime_as_timet_with_zone(time, time.zone)), Qt::UTC);
}

} // namespace Orv
