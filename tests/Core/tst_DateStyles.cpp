// SPDX-License-Identifier: GPL-3.0-or-later
// The date styles: the words of three locales at one instant, the process's
// time zone, the default locale, and the short date where ICU knows no
// medium one.

#include "Core/Formatting/DateStyles.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "ScopedEnvironmentVariable.h"

#include <ctime>

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

const QDateTime instant(QDate(2026, 3, 6), QTime(9, 30), Qt::UTC);

} // namespace

class DateStylesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale(u"en_US"_s)); }

    void styles_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("dateAndTime");
        // ICU puts a narrow no-break space before "AM".
        QTest::newRow("en_US") << u"en_US"_s << u"9:30\u202FAM"_s << u"Mar 6, 2026"_s
                               << u"Mar 6, 2026, 9:30\u202FAM"_s;
        // A session without LANG: the same words, no seconds.
        QTest::newRow("C") << u"C"_s << u"9:30\u202FAM"_s << u"Mar 6, 2026"_s
                           << u"Mar 6, 2026, 9:30\u202FAM"_s;
        QTest::newRow("de_DE") << u"de_DE"_s << u"09:30"_s << u"06.03.2026"_s
                               << u"06.03.2026, 09:30"_s;
        QTest::newRow("es_ES") << u"es_ES"_s << u"9:30"_s << u"6 mar 2026"_s
                               << u"6 mar 2026, 9:30"_s;
    }
    void styles() {
        QFETCH(QString, locale);
        QFETCH(QString, time);
        QFETCH(QString, date);
        QFETCH(QString, dateAndTime);
        LogCapture log;
        QCOMPARE(DateStyles::shortTime(instant, QLocale(locale)), time);
        QCOMPARE(DateStyles::mediumDate(instant, QLocale(locale)), date);
        QCOMPARE(DateStyles::mediumDateShortTime(instant, QLocale(locale)), dateAndTime);
        // The default locale unless another is given.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(DateStyles::shortTime(instant), time);
        QCOMPARE(DateStyles::mediumDate(instant), date);
        QCOMPARE(DateStyles::mediumDateShortTime(instant), dateAndTime);
        QCOMPARE(log.lines(), QStringList{});
    }

    // The wall clock of the process's time zone: 20:00 UTC is the next
    // morning in Auckland.
    void processTimeZone() {
        const QDateTime evening(QDate(2026, 3, 6), QTime(20, 0), Qt::UTC);
        QString date;
        QString time;
        {
            const ScopedEnvironmentVariable timeZone("TZ", QByteArray("Pacific/Auckland"));
            ::tzset();
            date = DateStyles::mediumDate(evening);
            time = DateStyles::shortTime(evening);
        }
        ::tzset();
        QCOMPARE(date, u"Mar 7, 2026"_s);
        QCOMPARE(time, u"9:00\u202FAM"_s);
    }

    // Latin: Qt knows it, ICU has no dates for it and would answer in
    // English. Its short date instead, said once.
    void noMediumStyle_fallsBackToTheShortDate() {
        const QLocale latin(u"la_VA"_s);
        QVERIFY(latin.language() == QLocale::Latin);
        LogCapture log;
        QCOMPARE(DateStyles::mediumDate(instant, latin),
                 latin.toString(QDate(2026, 3, 6), QLocale::ShortFormat));
        QCOMPARE(DateStyles::mediumDateShortTime(instant, latin),
                 latin.toString(instant, QLocale::ShortFormat));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().constFirst().contains(u"la_Latn_VA"_s));
    }
};

ORV_TEST_MAIN(DateStylesTest)
#include "tst_DateStyles.moc"
