// SPDX-License-Identifier: GPL-3.0-or-later
// Which VTIMEZONE definitions libical may expand: the yearly rules real zones
// write (as calendar programs export them) are accepted; rules that repeat
// within the year, or whose dates come in only some years or never, are not.
// A refused rule must be refused at once: the 30th of February keeps
// libical's own iterator looking for a first date for seconds.

#include "Platform/linux/IcalZoneCheck.h"

#include <QByteArray>
#include <QTest>

#include <libical/ical.h>

using namespace Qt::StringLiterals;

namespace {

// A zone whose DAYLIGHT part starts at `start` and repeats by `rule`
// (none: fixed dates only).
QByteArray zoneWith(const QByteArray& rule, const QByteArray& start = "19700329T020000") {
    QByteArray text = "BEGIN:VTIMEZONE\r\nTZID:Test/Zone\r\n"
                      "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
                      "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                      "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
                      "BEGIN:DAYLIGHT\r\nDTSTART:" +
                      start + "\r\n";
    if (!rule.isEmpty())
        text += "RRULE:" + rule + "\r\n";
    return text + "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
}

} // namespace

class IcalZoneCheckTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void acceptsWhatRealZonesWrite_data() {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<bool>("accepted");

        // What exports of real zones hold.
        QTest::newRow("last Sunday of March")
            << zoneWith("FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU") << true;
        QTest::newRow("second Sunday, ended by UNTIL")
            << zoneWith("FREQ=YEARLY;BYMONTH=3;BYDAY=2SU;UNTIL=20060402T070000Z") << true;
        QTest::newRow("a week of month days and a weekday")
            << zoneWith("FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=8,9,10,11,12,13,14;BYDAY=SU") << true;
        QTest::newRow("a fixed day every year")
            << zoneWith("FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=21") << true;
        QTest::newRow("the start's own day every year") << zoneWith("FREQ=YEARLY") << true;
        QTest::newRow("a start in the first century")
            << zoneWith("FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", "00010325T020000") << true;
        QTest::newRow("fixed dates only") << zoneWith({}) << true;

        // Too often, or in some years only, or never.
        QTest::newRow("every second") << zoneWith("FREQ=SECONDLY") << false;
        QTest::newRow("every day") << zoneWith("FREQ=DAILY") << false;
        QTest::newRow("every hour of a yearly day")
            << zoneWith("FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;BYHOUR=1,2") << false;
        QTest::newRow("every Sunday of March")
            << zoneWith("FREQ=YEARLY;BYMONTH=3;BYDAY=SU") << false;
        QTest::newRow("the first of every month") << zoneWith("FREQ=YEARLY;BYMONTHDAY=1") << false;
        QTest::newRow("the 30th of February, which never comes")
            << zoneWith("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30") << false;
        QTest::newRow("a fifth Sunday, some years only")
            << zoneWith("FREQ=YEARLY;BYMONTH=3;BYDAY=5SU") << false;
        QTest::newRow("the 29th of February, leap years only")
            << zoneWith("FREQ=YEARLY", "20000229T020000") << false;
        QTest::newRow("the 366th day") << zoneWith("FREQ=YEARLY;BYYEARDAY=366") << false;
        QTest::newRow("a week number") << zoneWith("FREQ=YEARLY;BYWEEKNO=53;BYDAY=MO") << false;
        QTest::newRow("every other year")
            << zoneWith("FREQ=YEARLY;INTERVAL=2;BYMONTH=3;BYDAY=-1SU") << false;
    }

    void acceptsWhatRealZonesWrite() {
        QFETCH(QByteArray, definition);
        QFETCH(bool, accepted);
        icalcomponent* zone = icalcomponent_new_from_string(definition.constData());
        QVERIFY(zone);
        QCOMPARE(Orv::hasBoundedObservances(zone), accepted);
        QCOMPARE(Orv::timeZoneId(zone), u"Test/Zone"_s);
        icalcomponent_free(zone);
    }
};

QTEST_GUILESS_MAIN(IcalZoneCheckTest)
#include "tst_IcalZoneCheck.moc"
