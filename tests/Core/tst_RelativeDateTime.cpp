// SPDX-License-Identifier: GPL-3.0-or-later
// The abbreviated relative date texts: the unit picked, whole units counted
// (never rounded up), singular and plural, past and future.

#include "Core/Formatting/RelativeDateTime.h"
#include "OrvTest.h"

using namespace Orv;

// Checks abbreviatedRelativeDateTime against a table of dates and expected texts. The table and
// the test body both take the present moment from referenceNow(), so an offset written in a row is
// the offset the function sees, whatever the machine's clock or time zone says. A new row needs a
// date derived from that moment, or a fixed UTC date worked out against it.
class RelativeDateTimeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void describesTheLargestWholeUnit_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("expected");
        const QDateTime now = referenceNow();
        // A difference of zero takes the future wording, not "ago".
        QTest::newRow("same moment") << now << u"in 0 sec."_qs;
        QTest::newRow("1 second ago") << now.addSecs(-1) << u"1 sec. ago"_qs;
        QTest::newRow("59 seconds ago") << now.addSecs(-59) << u"59 sec. ago"_qs;
        QTest::newRow("1 minute ago") << now.addSecs(-60) << u"1 min. ago"_qs;
        QTest::newRow("119 seconds: whole minutes") << now.addSecs(-119) << u"1 min. ago"_qs;
        QTest::newRow("2 hours ago") << now.addSecs(-2 * 3600) << u"2 hr. ago"_qs;
        // 3 * 3600 - 60 is 10740 seconds, one minute short of three hours, so two whole hours are
        // counted.
        QTest::newRow("2 h 59 min: never rounded up")
            << now.addSecs(-(3 * 3600 - 60)) << u"2 hr. ago"_qs;
        QTest::newRow("1 day ago") << now.addDays(-1) << u"1 day ago"_qs;
        QTest::newRow("36 hours ago") << now.addSecs(-36 * 3600) << u"1 day ago"_qs;
        QTest::newRow("6 days ago") << now.addDays(-6) << u"6 days ago"_qs;
        QTest::newRow("13 days: weeks") << now.addDays(-13) << u"1 wk. ago"_qs;
        QTest::newRow("3 weeks ago") << now.addDays(-21) << u"3 wk. ago"_qs;
        QTest::newRow("1 month ago") << now.addMonths(-1) << u"1 mo. ago"_qs;
        // From 1 March 13:00 to 31 March 12:00 is 29 days and 23 hours: no whole month, but four
        // whole weeks (28 days).
        QTest::newRow("30 days less an hour: weeks")
            << QDateTime(QDate(2026, 3, 1), QTime(13, 0), Qt::UTC) << u"4 wk. ago"_qs;
        QTest::newRow("11 months ago") << now.addMonths(-11) << u"11 mo. ago"_qs;
        QTest::newRow("1 year ago") << now.addYears(-1) << u"1 yr. ago"_qs;
        QTest::newRow("25 months: years") << now.addMonths(-25) << u"2 yr. ago"_qs;
        QTest::newRow("in 5 minutes (clock set back)") << now.addSecs(5 * 60) << u"in 5 min."_qs;
        QTest::newRow("in 1 day") << now.addDays(1) << u"in 1 day"_qs;
        QTest::newRow("in 2 days") << now.addDays(2) << u"in 2 days"_qs;
        QTest::newRow("in 3 years") << now.addYears(3) << u"in 3 yr."_qs;
    }

    void describesTheLargestWholeUnit() {
        QFETCH(QDateTime, date);
        QFETCH(QString, expected);
        QCOMPARE(abbreviatedRelativeDateTime(date, referenceNow()), expected);
    }

private:
    // The 31st makes month steps clamp: addMonths(-1) lands on 28 February, and that still has to
    // count as one month.
    static QDateTime referenceNow() { return QDateTime(QDate(2026, 3, 31), QTime(12, 0), Qt::UTC); }
};

ORV_TEST_MAIN(RelativeDateTimeTest)
#include "tst_RelativeDateTime.moc"
