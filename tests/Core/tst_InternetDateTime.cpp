// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/InternetDateTime.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;
using Orv::InternetDateTime;
using Fraction = Orv::InternetDateTime::Fraction;

// Checks which date-time texts are read, and as which instant. A row gives the text, whether a
// fraction of a second is required or forbidden, and the expected instant in UTC. The single test
// slot reads each text as UTF-16 and as UTF-8 and expects one answer. Declaring the metatype lets
// Fraction travel through a test data column.
Q_DECLARE_METATYPE(Fraction)

class InternetDateTimeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Apart from the two rows about the mode itself, texts with a fraction go with Required and
    // texts without one with Forbidden, so a refusal comes from the flaw the row names.
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Fraction>("fraction");
        QTest::addColumn<QString>("instant"); // in UTC with milliseconds; empty: refused

        const Fraction required = Fraction::Required;
        const Fraction forbidden = Fraction::Forbidden;
        QTest::newRow("fraction, Z")
            << u"2026-03-01T10:04:05.123Z"_s << required << u"2026-03-01T10:04:05.123Z"_s;
        // The digits are a decimal fraction, not a count: ".5" is 500 ms, not 5.
        QTest::newRow("one fraction digit")
            << u"2026-03-01T10:04:05.5Z"_s << required << u"2026-03-01T10:04:05.500Z"_s;
        // 123987 microseconds would round to 124 ms; the rest is dropped instead.
        QTest::newRow("microseconds are cut to milliseconds")
            << u"2026-03-01T10:04:05.123987Z"_s << required << u"2026-03-01T10:04:05.123Z"_s;
        QTest::newRow("east offset")
            << u"2026-03-01T10:04:05.000+01:00"_s << required << u"2026-03-01T09:04:05.000Z"_s;
        // Minus 05:30 means UTC is ahead: 22:30 + 5:30 = 28:00, which is 04:00 on the next day, 1
        // March in a common year.
        QTest::newRow("west offset across midnight")
            << u"2026-02-28T22:30:00.250-05:30"_s << required << u"2026-03-01T04:00:00.250Z"_s;
        QTest::newRow("leap day") << u"2024-02-29T00:00:00.0Z"_s << required
                                  << u"2024-02-29T00:00:00.000Z"_s;
        QTest::newRow("fraction required, none given")
            << u"2026-03-01T10:04:05Z"_s << required << QString();
        QTest::newRow("no fraction")
            << u"2026-03-01T10:04:05Z"_s << forbidden << u"2026-03-01T10:04:05.000Z"_s;
        // The sign must reach the minutes although the hours are 00: 10:04 + 0:30 = 10:34.
        QTest::newRow("no fraction, offset")
            << u"2026-03-01T10:04:05-00:30"_s << forbidden << u"2026-03-01T10:34:05.000Z"_s;
        QTest::newRow("fraction forbidden, one given")
            << u"2026-03-01T10:04:05.1Z"_s << forbidden << QString();
        QTest::newRow("dot without digits") << u"2026-03-01T10:04:05.Z"_s << required << QString();
        QTest::newRow("comma for the dot")
            << u"2026-03-01T10:04:05,123Z"_s << required << QString();
        QTest::newRow("lower-case t") << u"2026-03-01t10:04:05.1Z"_s << required << QString();
        QTest::newRow("lower-case z") << u"2026-03-01T10:04:05.1z"_s << required << QString();
        QTest::newRow("space for T") << u"2026-03-01 10:04:05.1Z"_s << required << QString();
        QTest::newRow("no zone") << u"2026-03-01T10:04:05.1"_s << required << QString();
        QTest::newRow("offset without colon")
            << u"2026-03-01T10:04:05.1+0100"_s << required << QString();
        QTest::newRow("offset hours only")
            << u"2026-03-01T10:04:05.1+01"_s << required << QString();
        QTest::newRow("offset 24 hours")
            << u"2026-03-01T10:04:05.1+24:00"_s << required << QString();
        QTest::newRow("offset 60 minutes")
            << u"2026-03-01T10:04:05.1+01:60"_s << required << QString();
        QTest::newRow("no seconds") << u"2026-03-01T10:04Z"_s << forbidden << QString();
        QTest::newRow("basic format") << u"20260301T100405Z"_s << forbidden << QString();
        QTest::newRow("one-digit month") << u"2026-3-01T10:04:05Z"_s << forbidden << QString();
        QTest::newRow("month 13") << u"2026-13-01T10:04:05Z"_s << forbidden << QString();
        QTest::newRow("30 February") << u"2026-02-30T10:04:05Z"_s << forbidden << QString();
        QTest::newRow("29 February of a common year")
            << u"2026-02-29T10:04:05Z"_s << forbidden << QString();
        // ISO 8601 has 24:00 as the end of a day; here it is refused, not moved to the next
        // midnight.
        QTest::newRow("hour 24") << u"2026-03-01T24:00:00Z"_s << forbidden << QString();
        QTest::newRow("minute 60") << u"2026-03-01T10:60:00Z"_s << forbidden << QString();
        // A leap second that did take place, but QTime has no second 60.
        QTest::newRow("leap second") << u"2016-12-31T23:59:60Z"_s << forbidden << QString();
        // QDate has no year 0.
        QTest::newRow("year 0000") << u"0000-01-01T00:00:00Z"_s << forbidden << QString();
        QTest::newRow("leading space") << u" 2026-03-01T10:04:05Z"_s << forbidden << QString();
        QTest::newRow("trailing newline") << u"2026-03-01T10:04:05Z\n"_s << forbidden << QString();
        QTest::newRow("plus sign on the year")
            << u"+2026-03-01T10:04:05Z"_s << forbidden << QString();
        // The year is 2026 in other digits. QChar::isDigit accepts them, so only a check for ASCII
        // digits refuses them.
        QTest::newRow("Arabic-Indic digits")
            << u"\u0662\u0660\u0662\u0666-03-01T10:04:05Z"_s << forbidden << QString();
        QTest::newRow("empty") << QString() << forbidden << QString();
    }

    // Text and bytes read alike.
    void parse() {
        QFETCH(QString, text);
        QFETCH(Fraction, fraction);
        QFETCH(QString, instant);
        const auto fromText = InternetDateTime::parse(QStringView(text), fraction);
        // The temporary byte array lives until the end of this statement, so the view stays valid
        // during the call.
        const auto fromBytes = InternetDateTime::parse(QByteArrayView(text.toUtf8()), fraction);
        // Compared before the branch, so that refusals have to agree too.
        QCOMPARE(fromText, fromBytes);
        if (instant.isEmpty()) {
            QCOMPARE(fromText, std::nullopt);
            return;
        }
        QVERIFY(fromText);
        // Comparing two QDateTime values looks only at the instant, so the time spec needs a check
        // of its own.
        QCOMPARE(fromText->timeSpec(), Qt::UTC);
        QCOMPARE(fromText->toString(Qt::ISODateWithMs), instant);
    }
};

ORV_TEST_MAIN(InternetDateTimeTest)
#include "tst_InternetDateTime.moc"
