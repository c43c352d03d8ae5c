// SPDX-License-Identifier: GPL-3.0-or-later
// The date styles: the words of three locales at one instant, the process's
// time zone, the default locale, the short date where ICU knows no medium
// one, and the formatters kept per thread: a switch of locale or style, and
// other threads in other locales, never get another's words.

#include "Core/Formatting/DateStyles.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "ScopedEnvironmentVariable.h"

#include <ctime>
#include <thread>
#include <vector>

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

const QDateTime instant(QDate(2026, 3, 6), QTime(9, 30), Qt::UTC);

struct Words {
    QString locale;
    QString date;
    QString dateAndTime;
};

// ICU puts a narrow no-break space before "AM".
const Words english{u"en_US"_s, u"Mar 6, 2026"_s, u"Mar 6, 2026, 9:30\u202FAM"_s};
const Words german{u"de_DE"_s, u"06.03.2026"_s, u"06.03.2026, 09:30"_s};
const Words spanish{u"es_ES"_s, u"6 mar 2026"_s, u"6 mar 2026, 9:30"_s};

/// What `words` differ in from the styles of their locale, in one line each.
QStringList mismatches(const Words& words) {
    const QLocale locale(words.locale);
    QStringList found;
    const auto check = [&](const QString& style, const QString& actual, const QString& expected) {
        if (actual != expected)
            found << u"%1 %2: %3, not %4"_s.arg(words.locale, style, actual, expected);
    };
    check(u"date"_s, DateStyles::mediumDate(instant, locale), words.date);
    check(u"date and time"_s, DateStyles::mediumDateShortTime(instant, locale), words.dateAndTime);
    check(u"date again"_s, DateStyles::mediumDate(instant, locale), words.date);
    return found;
}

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
        QTest::newRow("en_US") << english.locale << u"9:30\u202FAM"_s << english.date
                               << english.dateAndTime;
        // A session without LANG: the same words, no seconds.
        QTest::newRow("C") << u"C"_s << u"9:30\u202FAM"_s << english.date << english.dateAndTime;
        QTest::newRow("de_DE") << german.locale << u"09:30"_s << german.date << german.dateAndTime;
        QTest::newRow("es_ES") << spanish.locale << u"9:30"_s << spanish.date
                               << spanish.dateAndTime;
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
        // Twice: the second time from what the first found.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(DateStyles::mediumDate(instant, latin),
                     latin.toString(QDate(2026, 3, 6), QLocale::ShortFormat));
        }
        QCOMPARE(DateStyles::mediumDateShortTime(instant, latin),
                 latin.toString(instant, QLocale::ShortFormat));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().constFirst().contains(u"la_Latn_VA"_s));
        // A language ICU knows, right after one it does not.
        QCOMPARE(mismatches(german), QStringList{});
    }

    // One thread going back and forth between locales, each style asked
    // between the others.
    void localeSwitches_wordEachDateInItsLocale() {
        for (const Words& words : {english, german, english, spanish, german, german, english})
            QCOMPARE(mismatches(words), QStringList{});
    }

    // Threads in different locales at once, each with formatters of its own.
    void threadsInOtherLocales_keepTheirOwnWords() {
        const std::vector<Words> locales = {english, german, spanish, english, german, spanish};
        std::vector<QStringList> found(locales.size());
        {
            std::vector<std::jthread> threads;
            for (std::size_t index = 0; index < locales.size(); ++index) {
                threads.emplace_back([&, index] {
                    for (int round = 0; round < 200 && found[index].isEmpty(); ++round)
                        found[index] = mismatches(locales[index]);
                });
            }
        }
        for (const QStringList& lines : found)
            QCOMPARE(lines, QStringList{});
    }
};

ORV_TEST_MAIN(DateStylesTest)
#include "tst_DateStyles.moc"
