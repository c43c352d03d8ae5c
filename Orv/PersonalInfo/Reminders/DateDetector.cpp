// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Reminders/DateDetector.h"

#include "Core/Async/Clock.h"
#include "Core/Time/WallClockTime.h"
#include "PersonalInfo/Reminders/TodayDueTime.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

constexpr auto patternOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

// The part of a day a phrase names ("tomorrow evening", "a las 10 de la
// noche"): the time a day with it alone is due at, and the hours a time said
// with it may stand for.
struct DayPart {
    int defaultHour = DateDetector::defaultHour;
    int firstHour = 0;
    int lastHour = 23;

    bool holds(int hour) const { return hour >= firstHour && hour <= lastHour; }
};

constexpr DayPart morning{9, 0, 11};
constexpr DayPart afternoon{15, 12, 20};
constexpr DayPart evening{19, 17, 23};
constexpr DayPart night{20, 17, 23};

// What one pattern found, before a day, a time and a part of the day side by
// side are joined.
struct Piece {
    enum class Kind { Day, Clock, Part, Moment };
    Kind kind = Kind::Day;
    qsizetype start = 0;
    qsizetype end = 0;
    // A day: its date, the part of it said with it ("tonight", "this
    // evening") and a time written into it (an ISO date and time). A part of
    // the day: which.
    QDate date;
    std::optional<DayPart> part;
    // Said as today ("today", "tonight"): its default time is never past.
    bool today = false;
    std::optional<QTime> time;
    // A time: hour and minute as written; an hour from 1 to 11 without am,
    // pm or a leading zero may be meant in the afternoon.
    int hour = 0;
    int minute = 0;
    bool ambiguousHour = false;
    // A moment counted from now.
    QDateTime moment;
};

// What a scan knows of now.
struct Now {
    QDateTime instant;
    QDate today;
    QTimeZone zone;
};

bool inRange(const QDate& date) {
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

// A written amount: digits, or "a", "an", "un" and "una" for one.
std::optional<qint64> amountOf(const QString& word) {
    static const QStringList one{u"a"_s, u"an"_s, u"un"_s, u"una"_s};
    if (one.contains(word, Qt::CaseInsensitive))
        return 1;
    bool ok = false;
    const qint64 value = word.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// The index of `word` among `names`, where each entry lists the spellings
// of one value separated by "|".
int indexOf(const QString& word, std::initializer_list<const char16_t*> names) {
    const QString folded = word.toLower();
    int index = 0;
    for (const char16_t* spellings : names) {
        if (QString::fromUtf16(spellings).split(u'|').contains(folded))
            return index;
        ++index;
    }
    return -1;
}

Piece dayPiece(const QRegularExpressionMatch& match, QDate date) {
    Piece piece;
    piece.kind = Piece::Kind::Day;
    piece.start = match.capturedStart(0);
    piece.end = match.capturedEnd(0);
    piece.date = date;
    return piece;
}

void findRelativeDays(const QString& text, const Now& now, QList<Piece>& pieces) {
    static const QRegularExpression pattern(
        uR"(\b(the\s+day\s+after\s+tomorrow|day\s+after\s+tomorrow|pasado\s+mañana|today|tonight|tomorrow|hoy|mañana)\b)"_s,
        patternOptions);
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString word = match.captured(1).simplified().toLower();
        int ahead = 0;
        if (word.endsWith(u"after tomorrow"_s) || word == u"pasado mañana"_s)
            ahead = 2;
        else if (word == u"tomorrow"_s || word == u"mañana"_s)
            ahead = 1;
        Piece piece = dayPiece(match, now.today.addDays(ahead));
        if (word == u"tonight"_s)
            piece.part = night;
        piece.today = ahead == 0;
        pieces.append(piece);
    }
}

void findWeekdays(const QString& text, const Now& now, QList<Piece>& pieces) {
    static const QRegularExpression pattern(
        uR"(\b(?:(?:next|on|this|el\s+próximo|el\s+proximo|el|este|próximo|proximo)\s+)?(monday|tuesday|wednesday|thursday|friday|saturday|sunday|lunes|martes|miércoles|miercoles|jueves|viernes|sábado|sabado|domingo)\b)"_s,
        patternOptions);
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const int weekday =
            1 + indexOf(match.captured(1),
                        {u"monday|lunes", u"tuesday|martes", u"wednesday|miércoles|miercoles",
                         u"thursday|jueves", u"friday|viernes", u"saturday|sábado|sabado",
                         u"sunday|domingo"});
        int ahead = (weekday - now.today.dayOfWeek() + 7) % 7;
        if (ahead == 0)
            ahead = 7;
        pieces.append(dayPiece(match, now.today.addDays(ahead)));
    }
}

// "in 3 days", "en 2 semanas": a day; "in 20 minutes", "en 2 horas": a
// moment.
void findAmounts(const QString& text, const Now& now, QList<Piece>& pieces) {
    static const QRegularExpression pattern(
        uR"(\b(?:in|en)\s+([0-9]{1,9}|an?|una?)\s+(minutes?|mins?|minutos?|hours?|hrs?|horas?|days?|días?|dias?|weeks?|semanas?)\b)"_s,
        patternOptions);
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const std::optional<qint64> amount = amountOf(match.captured(1));
        if (!amount)
            continue;
        const QString unit = match.captured(2).toLower();
        const qint64 seconds = unit.startsWith(u"min"_s) ? 60 : unit.startsWith(u'h') ? 3600 : 0;
        if (seconds != 0) {
            Piece piece = dayPiece(match, {});
            piece.kind = Piece::Kind::Moment;
            piece.moment = now.instant.addSecs(*amount * seconds);
            if (inRange(piece.moment.toTimeZone(now.zone).date()))
                pieces.append(piece);
            continue;
        }
        const qint64 days =
            *amount * (unit.startsWith(u"week"_s) || unit.startsWith(u"sem"_s) ? 7 : 1);
        const QDate date = now.today.addDays(days);
        if (inRange(date))
            pieces.append(dayPiece(match, date));
    }
}

// "evening", "in the morning", "at night", "de la noche", "por la tarde": a
// part of the day, read only beside a day or a time. With "this" or "esta"
// it is a day of its own, today ("this evening", "esta mañana").
void findDayParts(const QString& text, const Now& now, QList<Piece>& pieces) {
    static const QRegularExpression english(
        uR"(\b(?:(?<this>this)\s+|(?:in\s+the|at)\s+)?(?<part>morning|afternoon|evening|night)\b)"_s,
        patternOptions);
    static const QRegularExpression spanish(
        uR"(\b(?:(?<this>esta)|de\s+la|por\s+la|en\s+la|a\s+la)\s+(?<part>mañana|tarde|noche)\b)"_s,
        patternOptions);
    static constexpr DayPart parts[] = {morning, afternoon, evening, night};
    for (const QRegularExpression* pattern : {&english, &spanish}) {
        for (auto it = pattern->globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const int index =
                indexOf(match.captured(u"part"),
                        {u"morning|mañana", u"afternoon|tarde", u"evening", u"night|noche"});
            Piece piece = dayPiece(match, now.today);
            piece.part = parts[index];
            if (match.hasCaptured(u"this"))
                piece.today = true;
            else
                piece.kind = Piece::Kind::Part;
            pieces.append(piece);
        }
    }
}

constexpr auto monthNames =
    u"january|february|march|april|may|june|july|august|september|october|november|december|"
    u"jan|feb|mar|apr|jun|jul|aug|sept|sep|oct|nov|dec|enero|febrero|marzo|abril|mayo|junio|"
    u"julio|agosto|septiembre|setiembre|octubre|noviembre|diciembre";

int monthOf(const QString& word) {
    return 1 + indexOf(word, {u"january|jan|enero", u"february|feb|febrero", u"march|mar|marzo",
                              u"april|apr|abril", u"may|mayo", u"june|jun|junio", u"july|jul|julio",
                              u"august|aug|agosto", u"september|sept|sep|septiembre|setiembre",
                              u"october|oct|octubre", u"november|nov|noviembre",
                              u"december|dec|diciembre"});
}

// "March 5", "Mar 5th, 2027", "5 March", "5th of March", "5 de marzo de 2027".
void findMonthDays(const QString& text, const Now& now, QList<Piece>& pieces) {
    static const QRegularExpression monthFirst(
        uR"(\b(?<month>%1)\.?\s+(?<day>[0-9]{1,2})(?:st|nd|rd|th)?\b(?:,?\s+(?<year>[0-9]{4})\b)?)"_s
            .arg(QString::fromUtf16(monthNames)),
        patternOptions);
    static const QRegularExpression dayFirst(
        uR"(\b(?<day>[0-9]{1,2})(?:st|nd|rd|th)?\s+(?:of\s+|de\s+)?(?<month>%1)\b(?:,?\s+(?:de\s+)?(?<year>[0-9]{4})\b)?)"_s
            .arg(QString::fromUtf16(monthNames)),
        patternOptions);
    for (const QRegularExpression* pattern : {&monthFirst, &dayFirst}) {
        for (auto it = pattern->globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const int month = monthOf(match.captured(u"month"));
            const int day = match.captured(u"day").toInt();
            QDate date;
            if (match.hasCaptured(u"year")) {
                date = QDate(match.captured(u"year").toInt(), month, day);
            } else {
                // This year's, unless it is past or there is none (29
                // February): then next year's.
                date = QDate(now.today.year(), month, day);
                if (!date.isValid() || date < now.today)
                    date = QDate(now.today.year() + 1, month, day);
            }
            if (inRange(date))
                pieces.append(dayPiece(match, date));
        }
    }
}

void findIsoDates(const QString& text, QList<Piece>& pieces) {
    static const QRegularExpression pattern(
        uR"(\b([0-9]{4})-([0-9]{2})-([0-9]{2})(?:T([0-9]{2}):([0-9]{2}))?\b)"_s, patternOptions);
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                         match.captured(3).toInt());
        if (!inRange(date))
            continue;
        Piece piece = dayPiece(match, date);
        if (match.hasCaptured(4)) {
            const QTime time(match.captured(4).toInt(), match.captured(5).toInt());
            if (!time.isValid())
                continue;
            piece.time = time;
        }
        pieces.append(piece);
    }
}

// "5pm", "5:30 p.m.", "17:00", "at 5", "a las 5". A bare number needs "at"
// or "a las" before it.
void findClockTimes(const QString& text, QList<Piece>& pieces) {
    static const QRegularExpression pattern(
        uR"((?:\b(?<at>at|a\s+las|a\s+la)\s+)?\b(?<hour>[0-9]{1,2})(?::(?<minute>[0-9]{2}))?(?:\s*(?<meridiem>[ap])\.?m\.?(?!\w))?(?![0-9:]))"_s,
        patternOptions);
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const bool hasMinute = match.hasCaptured(u"minute");
        const bool hasMeridiem = match.hasCaptured(u"meridiem");
        if (!match.hasCaptured(u"at") && !hasMinute && !hasMeridiem)
            continue;
        const QString hourText = match.captured(u"hour");
        int hour = hourText.toInt();
        const int minute = hasMinute ? match.captured(u"minute").toInt() : 0;
        if (minute > 59)
            continue;
        Piece piece = dayPiece(match, {});
        piece.kind = Piece::Kind::Clock;
        if (hasMeridiem) {
            if (hour < 1 || hour > 12)
                continue;
            hour %= 12;
            if (match.captured(u"meridiem").compare(u"p"_s, Qt::CaseInsensitive) == 0)
                hour += 12;
        } else {
            if (hour > 23)
                continue;
            piece.ambiguousHour = hour >= 1 && hour <= 11 && !hourText.startsWith(u'0');
        }
        piece.hour = hour;
        piece.minute = minute;
        pieces.append(piece);
    }
}

// The time `clock` names, said within `part` of the day when given. None
// when the part cannot hold it ("at 9am tonight", "a las 3 de la noche"):
// rather no time than a wrong one.
std::optional<QTime> timeOf(const Piece& clock, const std::optional<DayPart>& part) {
    int hour = clock.hour;
    if (!part) {
        if (clock.ambiguousHour && hour <= 7)
            hour += 12;
    } else if (!part->holds(hour)) {
        if (!clock.ambiguousHour || !part->holds(hour + 12))
            return std::nullopt;
        hour += 12;
    }
    return QTime(hour, clock.minute);
}

// Whether only spaces and commas lie between `from` and `to`.
bool onlySeparators(const QString& text, qsizetype from, qsizetype to) {
    for (qsizetype index = from; index < to; ++index) {
        if (!text.at(index).isSpace() && text.at(index) != u',')
            return false;
    }
    return true;
}

// The pieces of one phrase: a day, a time and a part of the day, each at
// most once and any of them absent.
struct Phrase {
    const Piece* day = nullptr;
    const Piece* clock = nullptr;
    const Piece* part = nullptr;

    // Whether `piece` adds to the phrase: a kind it lacks, and never to a
    // day that carries its own time.
    bool takes(const Piece& piece) const {
        const bool dayHasTime = day && day->time;
        switch (piece.kind) {
        case Piece::Kind::Day:
            return !day && !(piece.time && (clock || part));
        case Piece::Kind::Clock:
            return !clock && !dayHasTime;
        case Piece::Kind::Part:
            return !part && !dayHasTime && !(day && day->part);
        case Piece::Kind::Moment:
            break;
        }
        return false;
    }

    void add(const Piece& piece) {
        (piece.kind == Piece::Kind::Day     ? day
         : piece.kind == Piece::Kind::Clock ? clock
                                            : part) = &piece;
    }

    std::optional<DayPart> dayPart() const {
        return part ? part->part : day ? day->part : std::nullopt;
    }
};

// The instant of `phrase`; invalid when its words do not agree.
QDateTime instantOf(const Phrase& phrase, const Now& now) {
    const std::optional<DayPart> part = phrase.dayPart();
    std::optional<QTime> time;
    if (phrase.clock)
        time = timeOf(*phrase.clock, part);
    else if (phrase.day && phrase.day->time)
        time = phrase.day->time;
    else
        time = QTime(part ? part->defaultHour : DateDetector::defaultHour, 0);
    if (!time)
        return {};
    if (phrase.day) {
        const QDateTime instant = wallClockTime(phrase.day->date, *time, now.zone);
        return phrase.day->today && !phrase.clock ? todayDueTime(instant, now.instant) : instant;
    }
    const QDateTime today = wallClockTime(now.today, *time, now.zone);
    return today > now.instant ? today : wallClockTime(now.today.addDays(1), *time, now.zone);
}

} // namespace

DateDetector::DateDetector(const Clock& clock, QTimeZone zone)
    : m_clock(clock)
    , m_zone(std::move(zone)) {}

QList<DateMatch> DateDetector::matches(const QString& text) const {
    Now now;
    now.zone = m_zone;
    now.instant = m_clock.now().toTimeZone(m_zone);
    now.today = now.instant.date();

    QList<Piece> found;
    findRelativeDays(text, now, found);
    findWeekdays(text, now, found);
    findAmounts(text, now, found);
    findMonthDays(text, now, found);
    findIsoDates(text, found);
    findClockTimes(text, found);
    findDayParts(text, now, found);
    if (found.isEmpty())
        return {};

    // The earliest piece wins, the longer of two that start together; what
    // overlaps a piece kept is dropped.
    std::ranges::sort(found, [](const Piece& a, const Piece& b) {
        return a.start != b.start ? a.start < b.start : a.end > b.end;
    });
    QList<Piece> kept;
    for (const Piece& piece : std::as_const(found)) {
        if (kept.isEmpty() || piece.start >= kept.last().end)
            kept.append(piece);
    }

    QList<DateMatch> matches;
    for (qsizetype index = 0; index < kept.size(); ++index) {
        const Piece& piece = kept.at(index);
        if (piece.kind == Piece::Kind::Moment) {
            if (inRange(piece.moment.toTimeZone(m_zone).date()))
                matches.append({piece.start, piece.end - piece.start, piece.moment});
            continue;
        }
        // A day, a time and a part of the day side by side, in any order,
        // are one phrase.
        Phrase phrase;
        phrase.add(piece);
        qsizetype end = piece.end;
        while (index + 1 < kept.size() && phrase.takes(kept.at(index + 1)) &&
               onlySeparators(text, end, kept.at(index + 1).start)) {
            phrase.add(kept.at(++index));
            end = kept.at(index).end;
        }
        // "evening" alone names no moment: it is no phrase.
        if (!phrase.day && !phrase.clock)
            continue;
        const QDateTime instant = instantOf(phrase, now);
        // Words that do not agree ("a las 3 de la noche") end the reading:
        // no due date is better than a wrong one, from this phrase or one
        // after it.
        if (!instant.isValid())
            break;
        if (!inRange(instant.toTimeZone(m_zone).date()))
            continue;
        matches.append({piece.start, end - piece.start, instant});
    }
    return matches;
}

} // namespace Orv
