// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

namespace Orv {

class Clock;

/// One date phrase found in a text: where it lies (UTF-16 offsets) and the
/// instant it names. Plain value; any thread.
struct DateMatch {
    qsizetype start = 0;
    qsizetype length = 0;
    QDateTime instant;

    friend bool operator==(const DateMatch&, const DateMatch&) = default;
};

/// Finds the date and time phrases of a typed text, in English and Spanish,
/// and the instant each names in `zone`, counted from the clock's now.
///
/// - Days: "today", "tonight", "tomorrow", "the day after tomorrow"; "hoy",
///   "esta noche", "mañana", "pasado mañana"; "this morning", "this
///   afternoon", "this evening", "esta mañana", "esta tarde"; a weekday,
///   alone or after "next", "on", "this", "el", "este" or "el próximo" (the
///   next such day after today, so the weekday of today is a week ahead);
///   "in 3 days", "in 2 weeks", "en 3 días"; a month and day ("March 5",
///   "5th of March", "5 de marzo", with or without a year; without one the
///   next such day from today); an ISO date ("2026-12-24",
///   "2026-12-24T17:30").
/// - Times: "5pm", "5:30 pm", "17:00", "at 5", "a las 5". An hour from 1 to
///   7 written without am, pm or a leading zero is in the afternoon.
/// - Parts of a day, read beside a day or a time: "morning", "afternoon",
///   "evening", "night" (also after "in the" or "at"); "de la", "por la",
///   "en la" or "a la" before "mañana", "tarde" or "noche". A day with one is
///   due at 09:00, 15:00, 19:00 or 20:00 ("tonight" too); an hour said with
///   one is read within it, so "a las 10 de la noche" is 22:00.
/// - Moments: "in 20 minutes", "in 2 hours", "en 2 horas", from now.
///
/// A day, a time and a part of the day next to each other (only spaces or a
/// comma between) are one phrase. A day alone is due at 09:00; a time alone
/// at its next occurrence. Numbers that name no valid date or time ("32:00",
/// "February 30", "in 99999999 days", beyond the year 9999) are no phrase.
/// Words that do not agree ("tonight at 9am", "a las 3 de la noche") end the
/// reading there: no phrase from them or after them, so a reminder gets no
/// due date rather than a wrong one. Letter case does not matter.
///
/// Every pattern is linear: a scan costs a few passes over the text. Pure;
/// main thread (it reads the clock).
class DateDetector {
public:
    /// `clock` outlives the detector.
    DateDetector(const Clock& clock, QTimeZone zone);

    /// The phrases of `text`, in text order, none overlapping.
    QList<DateMatch> matches(const QString& text) const;

    /// The hour a day alone is due at.
    static constexpr int defaultHour = 9;

private:
    const Clock& m_clock;
    QTimeZone m_zone;
};

} // namespace Orv
