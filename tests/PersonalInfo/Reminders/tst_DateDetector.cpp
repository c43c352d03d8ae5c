// SPDX-License-Identifier: GPL-3.0-or-later
// The date phrases of typed text, English and Spanish, on a fixed clock in
// UTC and in Madrid: where each phrase lies and the instant it names, days
// joined with their times, a change of clocks, the weekday of today, and
// numbers that name no date.

#include "OrvTest.h"
#include "PersonalInfo/Reminders/DateDetector.h"
#include "Platform/fake/FakeClock.h"

using namespace Qt::StringLiterals;
using namespace Orv;

namespace {

// Thursday 26 March 2026, 10:00 UTC: 11:00 in Madrid, three days before its
// clocks go forward (Sunday 29 March, 02:00 → 03:00).
const QDateTime thursday(QDate(2026, 3, 26), QTime(10, 0), Qt::UTC);

// Builds a wall-clock time in a named IANA zone, so expected values read as a person there would
// see them. Rows about skipped hours pass the time after the change (03:30, not 02:30), so no
// expectation depends on how Qt resolves a time that does not exist.
QDateTime local(const QByteArray& zone, int month, int day, int hour, int minute = 0,
                int year = 2026) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone(zone));
}

using Instants = QList<QDateTime>;

} // namespace

// Table-driven tests: Qt Test calls each `_data` slot first, then the slot of the same name once
// per row. Each run builds its own fake clock and detector, so rows share no state and may be
// added or reordered freely.
class DateDetectorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // All rows here are read against the clock at `thursday`, so each expected instant is counted
    // from 26 March 2026, 10:00 UTC. A row with empty lists at the end means that the text must
    // give no match at all.
    void phrases_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        // Each phrase as it stands in the text (found there with indexOf).
        QTest::addColumn<QStringList>("phrases");
        // One instant for each phrase, in the same order. The test reads both lists with one
        // index, so a row with fewer instants than phrases would read past the end.
        QTest::addColumn<Instants>("instants");
        const QByteArray utc("UTC");
        const QByteArray madrid("Europe/Madrid");
        // The return type is spelled out because a plain lambda would return by value, and
        // QTestData cannot be copied. The reference lets the row's values be streamed into the
        // table's own entry.
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };

        // English days and times.
        row("a day and its time are one phrase")
            << utc << u"Call Mom tomorrow at 5pm"_s << QStringList{u"tomorrow at 5pm"_s}
            << Instants{local(utc, 3, 27, 17)};
        // The order of day and hour does not matter: both this row and the one above give one
        // match at 17:00 on the 27th.
        row("a time before its day")
            << utc << u"call 5pm tomorrow"_s << QStringList{u"5pm tomorrow"_s}
            << Instants{local(utc, 3, 27, 17)};
        row("a day alone is due at nine")
            << utc << u"pay rent tomorrow"_s << QStringList{u"tomorrow"_s}
            << Instants{local(utc, 3, 27, 9)};
        // Nine has passed at 10:00, so the due time is now rounded up to a quarter hour; 10:00 is
        // already on one and stays 10:00.
        row("today after nine is due now, not at nine gone")
            << utc << u"pay rent today"_s << QStringList{u"today"_s}
            << Instants{local(utc, 3, 26, 10)};
        row("tonight") << utc << u"bins out tonight"_s << QStringList{u"tonight"_s}
                       << Instants{local(utc, 3, 26, 20)};
        // The 9 is shifted by twelve hours to 21:00 and replaces the 20:00 that "tonight" has by
        // itself.
        row("tonight at 9 is the evening")
            << utc << u"tonight at 9"_s << QStringList{u"tonight at 9"_s}
            << Instants{local(utc, 3, 26, 21)};
        // The longer phrase must win over the "Tomorrow" inside it, which would give the 27th; two
        // days on from the 26th is the 28th.
        row("the day after tomorrow, in any case")
            << utc << u"The Day After Tomorrow"_s << QStringList{u"The Day After Tomorrow"_s}
            << Instants{local(utc, 3, 28, 9)};
        // The 26th is itself a Thursday, so the name means seven days on, 2 April, and not today.
        row("the weekday of today is a week ahead")
            << utc << u"gym thursday"_s << QStringList{u"thursday"_s}
            << Instants{local(utc, 4, 2, 9)};
        // The nearest Monday after Thursday the 26th is the 30th; "next" does not add a further
        // week.
        row("next monday") << utc << u"next monday"_s << QStringList{u"next monday"_s}
                           << Instants{local(utc, 3, 30, 9)};
        row("on friday at half past ten")
            << utc << u"dentist on Friday at 10:30"_s << QStringList{u"on Friday at 10:30"_s}
            << Instants{local(utc, 3, 27, 10, 30)};
        // Counts in days or weeks move the date and take nine o'clock, not the hour of typing: the
        // 26th plus 3 is the 29th at 09:00, and plus 14 is 9 April.
        row("in 3 days") << utc << u"in 3 days"_s << QStringList{u"in 3 days"_s}
                         << Instants{local(utc, 3, 29, 9)};
        row("in 2 weeks") << utc << u"renew in 2 weeks"_s << QStringList{u"in 2 weeks"_s}
                          << Instants{local(utc, 4, 9, 9)};
        // Counts in minutes or hours are added to the present instant instead: 10:00 plus 90
        // minutes is 11:30.
        row("in 90 minutes, from now")
            << utc << u"tea in 90 minutes"_s << QStringList{u"in 90 minutes"_s}
            << Instants{local(utc, 3, 26, 11, 30)};
        row("in an hour") << utc << u"in an hour"_s << QStringList{u"in an hour"_s}
                          << Instants{local(utc, 3, 26, 11)};
        row("5:30 pm later today") << utc << u"5:30 pm"_s << QStringList{u"5:30 pm"_s}
                                   << Instants{local(utc, 3, 26, 17, 30)};
        row("17:00") << utc << u"standup 17:00"_s << QStringList{u"17:00"_s}
                     << Instants{local(utc, 3, 26, 17)};
        // A single-digit 5 without am or pm is read as 17:00, while the 8 in the next row stays in
        // the morning. Since 08:00 has passed by 10:00, that one moves to the 27th.
        row("at 5 is the afternoon")
            << utc << u"call at 5"_s << QStringList{u"at 5"_s} << Instants{local(utc, 3, 26, 17)};
        row("at 8, gone today, is tomorrow")
            << utc << u"run at 8"_s << QStringList{u"at 8"_s} << Instants{local(utc, 3, 27, 8)};
        // The leading zero marks a 24-hour time, so 07:15 keeps its morning hour whatever is done
        // with a bare digit.
        row("at 07, written with its zero, is the morning")
            << utc << u"train at 07:15 tomorrow"_s << QStringList{u"at 07:15 tomorrow"_s}
            << Instants{local(utc, 3, 27, 7, 15)};
        row("a month and day") << utc << u"party March 31"_s << QStringList{u"March 31"_s}
                               << Instants{local(utc, 3, 31, 9)};
        // Without a year the next such date is meant: 2 February 2026 is before 26 March 2026, so
        // the result falls in 2027.
        row("a passed month and day is next year's")
            << utc << u"Feb 2nd"_s << QStringList{u"Feb 2nd"_s}
            << Instants{local(utc, 2, 2, 9, 0, 2027)};
        // A typed year is taken as it stands, and the ordinal ending, "of", the comma and the time
        // all belong to the one phrase.
        row("a day of a month with its year")
            << utc << u"5th of April, 2028 at 3pm"_s << QStringList{u"5th of April, 2028 at 3pm"_s}
            << Instants{local(utc, 4, 5, 15, 0, 2028)};
        row("an ISO date") << utc << u"file taxes 2026-12-24"_s << QStringList{u"2026-12-24"_s}
                           << Instants{local(utc, 12, 24, 9)};
        row("an ISO date and time")
            << utc << u"2026-12-24T17:30 dinner"_s << QStringList{u"2026-12-24T17:30"_s}
            << Instants{local(utc, 12, 24, 17, 30)};
        // The "or" keeps the two days apart, so there are two matches, each with its own instant:
        // today at 10:00 and Friday at nine.
        row("two dates, in text order")
            << utc << u"today or friday"_s << QStringList{u"today"_s, u"friday"_s}
            << Instants{local(utc, 3, 26, 10), local(utc, 3, 27, 9)};

        // Spanish.
        row("mañana a las 5") << utc << u"llamar mañana a las 5"_s
                              << QStringList{u"mañana a las 5"_s}
                              << Instants{local(utc, 3, 27, 17)};
        // Case must be ignored for Ñ too, which a comparison of ASCII letters alone would miss.
        row("MAÑANA, in capitals")
            << utc << u"MAÑANA"_s << QStringList{u"MAÑANA"_s} << Instants{local(utc, 3, 27, 9)};
        // Two days on. The "mañana" inside must not be reported as a day of its own.
        row("pasado mañana") << utc << u"pasado mañana"_s << QStringList{u"pasado mañana"_s}
                             << Instants{local(utc, 3, 28, 9)};
        row("hoy") << utc << u"pagar hoy"_s << QStringList{u"hoy"_s}
                   << Instants{local(utc, 3, 26, 10)};
        row("esta noche") << utc << u"esta noche"_s << QStringList{u"esta noche"_s}
                          << Instants{local(utc, 3, 26, 20)};
        // The article belongs to the match, so cutting the phrase out of a title leaves no stray
        // "el".
        row("el lunes") << utc << u"médico el lunes"_s << QStringList{u"el lunes"_s}
                        << Instants{local(utc, 3, 30, 9)};
        row("el jueves, today's weekday") << utc << u"el jueves"_s << QStringList{u"el jueves"_s}
                                          << Instants{local(utc, 4, 2, 9)};
        row("en 3 días") << utc << u"en 3 días"_s << QStringList{u"en 3 días"_s}
                         << Instants{local(utc, 3, 29, 9)};
        row("5 de abril") << utc << u"5 de abril"_s << QStringList{u"5 de abril"_s}
                          << Instants{local(utc, 4, 5, 9)};

        // Madrid, where the clocks go forward on Sunday.
        row("Madrid: tomorrow at nine local")
            << madrid << u"tomorrow"_s << QStringList{u"tomorrow"_s}
            << Instants{local(madrid, 3, 27, 9)};
        // Nine in Madrid is 08:00 UTC before the change and 07:00 UTC after it. Adding 72 hours to
        // an instant would land an hour off, so days must be counted on the local date.
        row("Madrid: a day across the change stays nine local")
            << madrid << u"in 3 days"_s << QStringList{u"in 3 days"_s}
            << Instants{local(madrid, 3, 29, 9)};
        // Hours are elapsed time: 11:00 in Madrid is 10:00 UTC, and 72 hours later it is again
        // 10:00 UTC, which is then 12:00 in Madrid.
        row("Madrid: 72 hours across the change are an hour later local")
            << madrid << u"in 72 hours"_s << QStringList{u"in 72 hours"_s}
            << Instants{local(madrid, 3, 29, 12)};
        row("Madrid: domingo a las 10")
            << madrid << u"el domingo a las 10"_s << QStringList{u"el domingo a las 10"_s}
            << Instants{local(madrid, 3, 29, 10)};
        // At 10:00 UTC it is 11:00 in Madrid, so 10:30 has passed there although it is still ahead
        // in UTC. The comparison has to use the detector's zone.
        row("Madrid: 10:30, gone there, is tomorrow")
            << madrid << u"10:30"_s << QStringList{u"10:30"_s}
            << Instants{local(madrid, 3, 27, 10, 30)};

        // No date.
        for (const char* text : {"32:00", "at 25", "13pm", "12:60", "February 30", "2026-13-01",
                                 "in 99999999 days", "in 999999999 hours", "el paso trip",
                                 "buy 2 apples", "sundays", "may I call", "in ٣ days", "remind"})
            row(text) << utc << QString::fromUtf8(text) << QStringList{} << Instants{};
    }
    // Runs one row: positions are worked out from the phrases, and the whole list of matches is
    // compared, so an extra, missing or reordered match fails as a wrong instant does.
    void phrases() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(QStringList, phrases);
        QFETCH(Instants, instants);
        const FakeClock clock(thursday);
        const DateDetector detector(clock, QTimeZone(zone));
        QList<DateMatch> expected;
        for (qsizetype index = 0; index < phrases.size(); ++index) {
            // Takes the first place where the phrase stands, so a row's phrase must not occur
            // earlier in its text. The check after it stops a row whose phrase is misspelt before
            // it is blamed on the detector.
            const qsizetype start = text.indexOf(phrases[index]);
            QVERIFY2(start >= 0, qPrintable(phrases[index]));
            expected.append({start, phrases[index].size(), instants[index]});
        }
        const QList<DateMatch> found = detector.matches(text);
        QStringList foundPhrases;
        // Built just for the failure message, with the instants shown in the row's zone.
        for (const DateMatch& match : found)
            foundPhrases << text.mid(match.start, match.length) + u" = "_s +
                                match.instant.toTimeZone(QTimeZone(zone)).toString(Qt::ISODate);
        QVERIFY2(found == expected, qPrintable(foundPhrases.join(u" | "_s)));
    }

    // A part of the day said with a day or an hour, typed at 08:15 on
    // Wednesday 25 March 2026 (UTC). Where the words do not agree, nothing
    // is read, not even a later phrase.
    void partsOfTheDay_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("phrase"); // empty for none
        // An invalid QDateTime goes with an empty phrase, and the test does not read it then.
        QTest::addColumn<QDateTime>("instant");
        const QByteArray utc("UTC");
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };

        // The part of the day settles which half is meant: 10 with "noche" is 22:00, and 4 with
        // "tarde" is 16:00.
        row("de la noche") << u"call Ana a las 10 de la noche"_s << u"a las 10 de la noche"_s
                           << local(utc, 3, 25, 22);
        row("de la tarde") << u"call Ana a las 4 de la tarde"_s << u"a las 4 de la tarde"_s
                           << local(utc, 3, 25, 16);
        // After "de la", "mañana" is the morning. Read as the next day, it would give the 26th
        // instead of today, the 25th, at 09:00.
        row("de la mañana is not tomorrow") << u"call Ana a las 9 de la mañana"_s
                                            << u"a las 9 de la mañana"_s << local(utc, 3, 25, 9);
        // With no hour typed, each part has its own: 19:00 for evening, 20:00 for night, 15:00 for
        // afternoon and 09:00 for morning.
        row("tomorrow evening") << u"call Ana tomorrow evening"_s << u"tomorrow evening"_s
                                << local(utc, 3, 26, 19);
        row("tomorrow night") << u"call Ana tomorrow night"_s << u"tomorrow night"_s
                              << local(utc, 3, 26, 20);
        row("tomorrow afternoon") << u"call Ana tomorrow afternoon"_s << u"tomorrow afternoon"_s
                                  << local(utc, 3, 26, 15);
        row("tomorrow in the morning") << u"call Ana tomorrow in the morning"_s
                                       << u"tomorrow in the morning"_s << local(utc, 3, 26, 9);
        // A typed hour replaces the part's own 19:00, and the part turns 8 into 20:00.
        row("tomorrow evening at 8") << u"call Ana tomorrow evening at 8"_s
                                     << u"tomorrow evening at 8"_s << local(utc, 3, 26, 20);
        row("mañana por la noche") << u"llamar a Ana mañana por la noche"_s
                                   << u"mañana por la noche"_s << local(utc, 3, 26, 20);
        // The same word has two meanings here: the first "mañana" moves the date to the 26th, the
        // second sets 09:00.
        row("mañana por la mañana") << u"llamar mañana por la mañana"_s << u"mañana por la mañana"_s
                                    << local(utc, 3, 26, 9);
        row("mañana a las 9 de la noche")
            << u"llamar mañana a las 9 de la noche"_s << u"mañana a las 9 de la noche"_s
            << local(utc, 3, 26, 21);
        row("friday at 11 at night") << u"call Ana friday at 11 at night"_s
                                     << u"friday at 11 at night"_s << local(utc, 3, 27, 23);
        row("at 7 in the evening") << u"call Ana at 7 in the evening"_s << u"at 7 in the evening"_s
                                   << local(utc, 3, 25, 19);
        row("at 9 tonight") << u"call Ana at 9 tonight"_s << u"at 9 tonight"_s
                            << local(utc, 3, 25, 21);
        row("this evening") << u"call Ana this evening"_s << u"this evening"_s
                            << local(utc, 3, 25, 19);
        row("esta tarde") << u"llamar esta tarde"_s << u"esta tarde"_s << local(utc, 3, 25, 15);
        row("esta mañana is today, not tomorrow")
            << u"llamar esta mañana"_s << u"esta mañana"_s << local(utc, 3, 25, 9);
        // 21:30 already agrees with the evening, so nothing is added to it.
        row("an hour already in the evening")
            << u"call Ana at 21:30 tonight"_s << u"at 21:30 tonight"_s << local(utc, 3, 25, 21, 30);

        // Words that do not agree.
        for (const char* text :
             {"call Ana a las 3 de la noche", "call Ana tonight at 9am", "call Ana at 2 at night",
              "call Ana tomorrow morning at 5pm", "call Ana a las 10 de la tarde",
              "call Ana at 07:00 tonight", "call Ana at 1 tonight, or friday"})
            row(text) << QString::fromUtf8(text) << QString() << QDateTime();
        // A part of the day alone names no moment.
        for (const char* text : {"good night", "evening walk", "de la noche"})
            row(text) << QString::fromUtf8(text) << QString() << QDateTime();
    }
    void partsOfTheDay() {
        QFETCH(QString, text);
        QFETCH(QString, phrase);
        QFETCH(QDateTime, instant);
        // 08:15 is before every hour that the rows expect for the 25th, so even "esta mañana" at
        // 09:00 is still ahead.
        const FakeClock clock(local("UTC", 3, 25, 8, 15));
        QCOMPARE(QDate(2026, 3, 25).dayOfWeek(), Qt::Wednesday);
        const DateDetector detector(clock, QTimeZone::utc());
        QList<DateMatch> expected;
        // With an empty phrase the expected list stays empty, and any match fails the row.
        if (!phrase.isEmpty())
            expected.append({text.indexOf(phrase), phrase.size(), instant});
        const QList<DateMatch> found = detector.matches(text);
        QStringList foundPhrases;
        for (const DateMatch& match : found)
            foundPhrases << text.mid(match.start, match.length) + u" = "_s +
                                match.instant.toUTC().toString(Qt::ISODate);
        QVERIFY2(found == expected, qPrintable(foundPhrases.join(u" | "_s)));
    }

    // What depends on the moment of typing: "today" and "tonight" never name
    // a time gone, and a time the clocks skip moves forward by the gap.
    void momentOfTyping_data() {
        QTest::addColumn<QByteArray>("zone");
        // The clock is set per row here, as a time in the row's zone.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("instant");
        const QByteArray utc("UTC");
        const QByteArray madrid("Europe/Madrid");
        const QByteArray newYork("America/New_York");
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };

        row("today before nine is at nine")
            << utc << local(utc, 3, 26, 8) << u"today"_s << local(utc, 3, 26, 9);
        row("today at 10:07 is 10:15")
            << utc << local(utc, 3, 26, 10, 7) << u"today"_s << local(utc, 3, 26, 10, 15);
        // A single second past the quarter is enough to round up: 10:15:01 gives 10:30, not 10:15.
        row("today a second past a quarter is the next quarter")
            << utc << local(utc, 3, 26, 10, 15).addSecs(1) << u"today"_s
            << local(utc, 3, 26, 10, 30);
        // Rounding 23:50 up crosses the date line of the day, so "today" ends as 00:00 on the 27th
        // rather than as a time already gone.
        row("today late at night is midnight")
            << utc << local(utc, 3, 26, 23, 50) << u"today"_s << local(utc, 3, 27, 0);
        row("tonight before eight is at eight")
            << utc << local(utc, 3, 26, 19) << u"tonight"_s << local(utc, 3, 26, 20);
        // The later of 20:00 and now rounded up is taken: 19:00 gives 20:00, while 21:10 gives
        // 21:15.
        row("tonight at 21:10 is 21:15")
            << utc << local(utc, 3, 26, 21, 10) << u"tonight"_s << local(utc, 3, 26, 21, 15);
        row("esta noche at 22:01 is 22:15")
            << utc << local(utc, 3, 26, 22, 1) << u"esta noche"_s << local(utc, 3, 26, 22, 15);
        row("hoy at 10:50 in Madrid is 11:00 there")
            << madrid << local(madrid, 3, 26, 10, 50) << u"hoy"_s << local(madrid, 3, 26, 11);

        // Clocks go forward: Madrid on 29 March 2026 at 02:00, New York on
        // 8 March 2026 at 02:00; both skip to 03:00.
        row("Madrid: tomorrow at 2:30am the evening before is 03:30")
            << madrid << local(madrid, 3, 28, 21) << u"tomorrow at 2:30am"_s
            << local(madrid, 3, 29, 3, 30);
        // 02:30 on the 28th has passed by 21:00, so the time rolls to the 29th, where it does not
        // exist, and then moves on by the hour skipped.
        row("Madrid: 2:30am alone the evening before is 03:30")
            << madrid << local(madrid, 3, 28, 21) << u"2:30am"_s << local(madrid, 3, 29, 3, 30);
        row("Madrid: an ISO time in the gap") << madrid << local(madrid, 3, 20, 12)
                                              << u"2026-03-29T02:00"_s << local(madrid, 3, 29, 3);
        // The hour is typed with its zero and read as early morning; Sunday the 29th skips it, so
        // it becomes 03:30.
        row("Madrid: domingo a las 2:30 de la noche")
            << madrid << local(madrid, 3, 27, 12) << u"el domingo a las 02:30"_s
            << local(madrid, 3, 29, 3, 30);
        row("New York: tomorrow at 2:30am the evening before is 03:30")
            << newYork << local(newYork, 3, 7, 21) << u"tomorrow at 2:30am"_s
            << local(newYork, 3, 8, 3, 30);
        // The minutes survive the move: 02:59 plus the skipped hour is 03:59, not 03:00, where the
        // clocks land.
        row("New York: sunday 2:59am is 03:59")
            << newYork << local(newYork, 3, 5, 9) << u"sunday 2:59am"_s
            << local(newYork, 3, 8, 3, 59);
        // 03:00 is the first time after the gap and exists, so it must not be moved.
        row("New York: 3am that night is itself")
            << newYork << local(newYork, 3, 7, 21) << u"tomorrow at 3am"_s
            << local(newYork, 3, 8, 3);
    }
    void momentOfTyping() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QFETCH(QDateTime, instant);
        // A mistyped date or zone in a row would give an invalid time; this fails the row before
        // the detector is run.
        QVERIFY(now.isValid() && instant.isValid());
        const FakeClock clock(now);
        const DateDetector detector(clock, QTimeZone(zone));
        const QList<DateMatch> found = detector.matches(text);
        // QCOMPARE leaves the test on failure, so `first()` below is not called on an empty list.
        // The match must also cover the text from end to end, which is why these rows hold nothing
        // but the phrase.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().start, 0);
        QCOMPARE(found.first().length, text.size());
        QCOMPARE(found.first().instant.toTimeZone(QTimeZone(zone)),
                 instant.toTimeZone(QTimeZone(zone)));
    }
};

ORV_TEST_MAIN(DateDetectorTest)
#include "tst_DateDetector.moc"
