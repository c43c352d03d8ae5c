// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/linux/PackedTexts.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <libical/ical.h>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Orv {

class IcalTimeZones;

/// An extra occurrence an event names (RDATE): a start, and an end when the
/// date is a period.
struct IcalExtraDate {
    icaltimetype start;
    std::optional<icaltimetype> end;
};

/// Where the walk of a rule with COUNT got to: one of its occurrences and how
/// many the rule gave before it, so a later query goes on from there instead
/// of walking from DTSTART again.
struct IcalRulePosition {
    icaltimetype at;
    int given = 0;
};

/// How an event repeats or what it replaces: most events do neither, so an
/// event keeps these only when it has one of them.
struct IcalRepeats {
    /// RRULE values as written.
    QList<QByteArray> rules;
    QList<IcalExtraDate> extraDates;
    QList<icaltimetype> excludedDates;
    /// Set on an occurrence that replaces one of its event's (RECURRENCE-ID).
    std::optional<icaltimetype> recurrenceId;
    /// Per rule of `rules`, where its last walk got to. Touched by the
    /// calendar worker alone, like the rest of a parsed file.
    mutable std::vector<std::optional<IcalRulePosition>> rulePositions;
};

/// One VEVENT as read from a file. Times keep the wall-clock form the file
/// gives, their `zone` set to the zone they are in: a zone the file defines, a
/// zone of libical's, UTC, or null for floating times and dates (read in the
/// local time zone when they are placed). A store keeps one per event of every
/// calendar for minutes, so its texts share one string and its repeats are
/// kept apart.
struct IcalEvent {
    enum Text { Uid, Title, Location, Description, Link, TextCount };

    /// UID, SUMMARY, LOCATION, DESCRIPTION and a valid, non-empty URL.
    PackedTexts<TextCount> texts;
    icaltimetype start;
    /// A date without a time: the event fills whole days.
    bool isAllDay = false;
    bool isCancelled = false;
    /// The length of each occurrence: whole days when all-day, else seconds.
    qint64 length = 0;
    /// None for an event that neither repeats nor replaces an occurrence.
    std::unique_ptr<IcalRepeats> repeats;

    /// Empty when the event has none.
    QString uid() const { return texts.string(Uid); }
    std::optional<QString> title() const { return texts.text(Title); }
    std::optional<QString> location() const { return texts.text(Location); }
    std::optional<QString> notes() const { return texts.text(Description); }
    std::optional<QUrl> url() const {
        return texts.has(Link) ? std::optional(QUrl(texts.string(Link))) : std::nullopt;
    }
    /// The start of the occurrence this one replaces, if it replaces one.
    const icaltimetype* recurrenceId() const {
        return repeats && repeats->recurrenceId ? &*repeats->recurrenceId : nullptr;
    }
};

/// The events of one iCalendar file, with the zones they need. Read once on
/// the calendar worker; its zones are libical's and stay on that thread.
class IcalCalendarFile {
public:
    /// Reads `bytes`; none when they are not iCalendar. `fileName` only names
    /// the file in the log lines of the parse; it is not kept. Events without a start are left out.
    static std::shared_ptr<const IcalCalendarFile>
    parse(const QByteArray& bytes, const QString& fileName, IcalTimeZones& zones);

    const std::vector<IcalEvent>& events() const { return m_events; }

    /// Whether a line already said that a rule of this file was cut short, so
    /// it is said once per version of the file, not on every query.
    bool takeRunawayReport() const { return !std::exchange(m_reportedRunaway, true); }

private:
    static std::shared_ptr<IcalCalendarFile>
    parseWhole(const QByteArray& bytes, const QString& fileName, IcalTimeZones& zones);

    std::vector<IcalEvent> m_events;
    std::vector<std::shared_ptr<icaltimezone>> m_zones;
    /// TZIDs whose definitions here were not accepted (`hasBoundedObservances`).
    QSet<QString> m_refusedZones;
    mutable bool m_reportedRunaway = false;
};

/// The point in time of `time`: in its zone, or in the local time zone when
/// it has none (a floating time, or a date at its local midnight). A time the
/// clocks skip is read with the offset before the gap: 02:30 on the night
/// clocks go from 02:00 to 03:00 is 03:30.
QDateTime icalTimeToDateTime(const icaltimetype& time);

} // namespace Orv
