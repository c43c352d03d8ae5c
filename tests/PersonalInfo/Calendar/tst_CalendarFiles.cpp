// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar and the reminders over one listing of a calendar folder, on
// real files: each change of the folder is listed once and seen by both, an
// item that turns from an event into a task (or back) moves from the agenda
// to the reminders, and what a store parsed is dropped once it goes unused on
// the clock and read again with the same answers.

#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/VdirCalendarStore.h"
#include "Platform/linux/VdirListing.h"
#include "Platform/linux/VtodoReminderStore.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace Orv::Testing;

namespace {

const QDateTime newYear(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);

QByteArray calendar(const QByteArray& component) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other tool//EN\r\n" + component +
           "END:VCALENDAR\r\n";
}

QByteArray eventFile(const QByteArray& uid, const QByteArray& title) {
    return calendar("BEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:" + title +
                    "\r\nDTSTART:20260102T100000Z\r\nDTEND:20260102T110000Z\r\nEND:VEVENT\r\n");
}

QByteArray taskFile(const QByteArray& uid, const QByteArray& title) {
    return calendar("BEGIN:VTODO\r\nUID:" + uid + "\r\nSUMMARY:" + title + "\r\nEND:VTODO\r\n");
}

// `bytes` made `size` long by a property no reader looks at.
QByteArray paddedTo(QByteArray bytes, qsizetype size) {
    const QByteArray pad = "X-PAD:\r\n";
    const qsizetype end = bytes.lastIndexOf("END:VCALENDAR");
    bytes.insert(end, pad);
    bytes.insert(end + 6, QByteArray(size - bytes.size(), 'x'));
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Writes `bytes` over the file at `path` in place and puts its time of change
// back: only a watch can tell it changed.
bool overwriteKeepingTime(const QString& path, const QByteArray& bytes) {
    struct stat before {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &before) != 0 || before.st_size != bytes.size())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    return ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0;
}

} // namespace

class CalendarFilesTest : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;
    std::optional<FakeClock> m_clock;
    std::shared_ptr<VdirListing> m_listing;
    std::optional<VdirCalendarStore> m_calendar;
    std::optional<VtodoReminderStore> m_reminders;

    QString work() const { return m_dir->filePath(u"work"_s); }

    QStringList agenda() {
        QStringList titles;
        for (const CalendarStoreEvent& event :
             QCoro::waitFor(m_calendar->eventsOverlapping(newYear, newYear.addDays(7))))
            titles << event.title.value_or(QString());
        return titles;
    }

    // The titles of the incomplete reminders, fetched as the service does.
    QStringList reminders() {
        auto titles = std::make_shared<QStringList>();
        auto done = std::make_shared<QSemaphore>();
        m_reminders->fetchIncomplete([titles, done](const QList<StoreReminder>& found) {
            for (const StoreReminder& reminder : found)
                *titles << reminder.title.value_or(QString());
            done->release();
        });
        if (!done->tryAcquire(1, 10'000))
            return {u"(no answer)"_s};
        return *titles;
    }

    quint64 generation() {
        return m_listing->current(VdirListing::WhenUnvouched::KeepListing)->generation;
    }

private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.emplace().isValid());
        QVERIFY(QDir().mkpath(work()));
        m_clock.emplace();
        m_listing = std::make_shared<VdirListing>(m_dir->path(), u"ics"_s);
        m_calendar.emplace(m_listing, *m_clock);
        m_reminders.emplace(m_listing, nullptr, *m_clock);
    }
    void cleanup() {
        m_reminders.reset();
        m_calendar.reset();
        m_listing.reset();
        m_clock.reset();
        m_dir.reset();
    }

    // A change to the folder is listed once, by whichever store asks first,
    // and the other answers from that same listing.
    void changesAreListedOnceForBoth_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("agenda");
        QTest::addColumn<QStringList>("reminders");
        QTest::newRow("added") << u"added"_s << QStringList{u"Standup"_s, u"Review"_s}
                               << QStringList{u"Pay rent"_s, u"Call the bank"_s};
        QTest::newRow("removed") << u"removed"_s << QStringList{} << QStringList{};
        QTest::newRow("renamed") << u"renamed"_s << QStringList{u"Standup"_s}
                                 << QStringList{u"Pay rent"_s};
    }
    void changesAreListedOnceForBoth() {
        QFETCH(QString, change);
        QFETCH(QStringList, agenda);
        QFETCH(QStringList, reminders);
        QVERIFY(writeFile(work() + u"/e1.ics"_s, eventFile("e1", "Standup")));
        QVERIFY(writeFile(work() + u"/t1.ics"_s, taskFile("t1", "Pay rent")));
        QCOMPARE(this->agenda(), QStringList{u"Standup"_s});
        QCOMPARE(this->reminders(), QStringList{u"Pay rent"_s});
        const quint64 revisionBefore = QCoro::waitFor(m_calendar->revision());
        const quint64 generationBefore = generation();

        if (change == u"added") {
            QVERIFY(writeFile(work() + u"/e2.ics"_s, eventFile("e2", "Review")));
            QVERIFY(writeFile(work() + u"/t2.ics"_s, taskFile("t2", "Call the bank")));
        } else if (change == u"removed") {
            QVERIFY(QFile::remove(work() + u"/e1.ics"_s));
            QVERIFY(QFile::remove(work() + u"/t1.ics"_s));
        } else {
            QVERIFY(QFile::rename(work() + u"/e1.ics"_s, work() + u"/e9.ics"_s));
            QVERIFY(QFile::rename(work() + u"/t1.ics"_s, work() + u"/t9.ics"_s));
        }

        // The calendar notices and lists; the reminders take its listing.
        QVERIFY(QCoro::waitFor(m_calendar->revision()) > revisionBefore);
        const auto listed = m_listing->current(VdirListing::WhenUnvouched::KeepListing);
        QCOMPARE(listed->generation, generationBefore + 1);
        QCOMPARE(this->agenda(), agenda);
        QCOMPARE(this->reminders(), reminders);
        QCOMPARE(m_listing->current(VdirListing::WhenUnvouched::KeepListing), listed);

        // A change finds the reminder in the file that holds it now.
        if (!reminders.isEmpty()) {
            QVERIFY(m_reminders->complete(u"t1"_s));
            QCOMPARE(this->reminders(), reminders.mid(1));
        }
    }

    // An item rewritten from an event into a task leaves the agenda and shows
    // among the reminders, and back, however the file was written: replaced
    // as sync tools do, or in place with its size and time kept.
    void itemChangesBetweenEventAndTask_data() {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("replaced") << false;
        QTest::newRow("in place, same size and time") << true;
    }
    void itemChangesBetweenEventAndTask() {
        QFETCH(bool, inPlace);
        const QString path = work() + u"/x.ics"_s;
        const qsizetype size = eventFile("x", "Standup").size() + 40;
        const QByteArray asEvent = paddedTo(eventFile("x", "Standup"), size);
        const QByteArray asTask = paddedTo(taskFile("x", "Standup"), size);
        const auto rewrite = [&](const QByteArray& bytes) {
            if (inPlace)
                return overwriteKeepingTime(path, bytes);
            const QString written = work() + u"/.x.ics.new"_s;
            return writeFile(written, bytes) && ::rename(QFile::encodeName(written).constData(),
                                                         QFile::encodeName(path).constData()) == 0;
        };
        QVERIFY(writeFile(path, asEvent));
        // Twice: the second answer is the one the watch vouches for.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(agenda(), QStringList{u"Standup"_s});
            QCOMPARE(reminders(), QStringList{});
        }
        QCOMPARE(m_reminders->kindOf(u"x"_s), ReminderStore::ItemKind::Nothing);

        QVERIFY(rewrite(asTask));
        QCOMPARE(reminders(), QStringList{u"Standup"_s});
        QCOMPARE(m_reminders->kindOf(u"x"_s), ReminderStore::ItemKind::Reminder);
        QCoro::waitFor(m_calendar->revision());
        QCOMPARE(agenda(), QStringList{});

        QVERIFY(rewrite(asEvent));
        QCoro::waitFor(m_calendar->revision());
        QCOMPARE(agenda(), QStringList{u"Standup"_s});
        QCOMPARE(reminders(), QStringList{});
        QCOMPARE(m_reminders->kindOf(u"x"_s), ReminderStore::ItemKind::Nothing);
    }

    // What a store parsed goes once it was not asked for a while: the next
    // query reads every file again (a file that cannot be read says so
    // again) and answers the same. Until then nothing is read again.
    void parsedFilesGoWhenUnused() {
        QVERIFY(writeFile(work() + u"/e1.ics"_s, eventFile("e1", "Standup")));
        QVERIFY(writeFile(work() + u"/t1.ics"_s, taskFile("t1", "Pay rent")));
        QVERIFY(writeFile(work() + u"/bad.ics"_s, "Shopping list\n"));
        LogCapture log;
        const auto readAgain = [&] {
            return log.lines().replaceInStrings(m_dir->path(), u"ROOT"_s);
        };
        const QStringList badFileLines{
            u"orv: skipped calendar file ROOT/work/bad.ics: it is not iCalendar"_s,
            u"skipped work/bad.ics: it is not iCalendar"_s};
        const QStringList firstAgenda = agenda();
        const QStringList firstReminders = reminders();
        QCOMPARE(firstAgenda, QStringList{u"Standup"_s});
        QCOMPARE(firstReminders, QStringList{u"Pay rent"_s});
        QCOMPARE(readAgain(), badFileLines);

        // Each use puts the drop off again.
        for (int use = 0; use < 3; ++use) {
            m_clock->advance(parsedFilesIdleLimit - std::chrono::minutes(1));
            QCOMPARE(agenda(), firstAgenda);
            QCOMPARE(reminders(), firstReminders);
        }
        QCOMPARE(readAgain(), badFileLines);

        m_clock->advance(parsedFilesIdleLimit);
        QCOMPARE(agenda(), firstAgenda);
        QCOMPARE(reminders(), firstReminders);
        QCOMPARE(readAgain(), badFileLines + badFileLines);
        // A change still reaches the reminders' index after the drop.
        QVERIFY(m_reminders->complete(u"t1"_s));
        QCOMPARE(reminders(), QStringList{});
    }
};

ORV_TEST_MAIN(CalendarFilesTest)
#include "tst_CalendarFiles.moc"
