// SPDX-License-Identifier: GPL-3.0-or-later
// Reminders kept as VTODO components in a vdir calendar root written by the
// tests: what a scan lists, and that every change edits only its own
// component and keeps what other tools wrote.

#include "DesktopFiles.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "PersonalInfo/Reminders/Launcher/ReminderParsing.h"
#include "Platform/linux/VtodoReminderStore.h"
#include "ScopedEnvironmentVariable.h"
#include "StoreFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

#include <fcntl.h>
#include <libical/ical.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace Orv::Testing;

Q_DECLARE_METATYPE(Orv::ReminderDueComponents)

namespace {

QByteArray calendar(const QByteArray& components) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other tool//EN\r\n" + components +
           "END:VCALENDAR\r\n";
}

QByteArray todo(const QByteArray& uid, const QByteArray& summary, const QByteArray& extra = {}) {
    return "BEGIN:VTODO\r\nUID:" + uid + "\r\nSUMMARY:" + summary + "\r\n" + extra +
           "END:VTODO\r\n";
}

// Every file under `root` with its bytes.
QMap<QString, QByteArray> tree(const QString& root) {
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), readFileBytes(path));
    }
    return files;
}

QStringList identifiers(const QList<StoreReminder>& reminders) {
    QStringList found;
    for (const StoreReminder& reminder : reminders)
        found << reminder.identifier;
    return found;
}

// Each reminder as "identifier title (list)".
QStringList described(const QList<StoreReminder>& reminders) {
    QStringList found;
    for (const StoreReminder& reminder : reminders)
        found << u"%1 %2 (%3)"_s.arg(reminder.identifier, reminder.title.value_or(QString()),
                                     reminder.listTitle.value_or(QString()));
    return found;
}

// Writes `bytes` over the file at `path` in place (same inode), then sets its
// modification time back: to the very same time with `exactly`, else into
// the same second. Only the contents, or the nanoseconds, tell it changed.
bool overwriteInPlaceKeepingTime(const QString& path, const QByteArray& bytes, bool exactly) {
    struct stat before {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &before) != 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    timespec modified = before.st_mtim;
    if (!exactly)
        modified.tv_nsec += modified.tv_nsec < 500'000'000 ? 1 : -1;
    const timespec times[2] = {before.st_atim, modified};
    return ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0;
}

// One VTODO of a calendar file as libical reads it back.
struct ReadBack {
    QString dtstart;
    QString due;
    QString rrule;
    bool completed = false;
};

ReadBack readBack(const QByteArray& bytes, const QByteArray& uid) {
    ReadBack found;
    icalcomponent* calendar = icalparser_parse_string(bytes.constData());
    if (!calendar)
        return found;
    for (icalcomponent* todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
         todo; todo = icalcomponent_get_next_component(calendar, ICAL_VTODO_COMPONENT)) {
        if (uid != icalcomponent_get_uid(todo))
            continue;
        const auto text = [&](icalproperty_kind kind) {
            icalproperty* property = icalcomponent_get_first_property(todo, kind);
            if (!property)
                return QString();
            char* value = icalproperty_get_value_as_string_r(property);
            const QString result = QString::fromUtf8(value);
            free(value);
            return result;
        };
        found.dtstart = text(ICAL_DTSTART_PROPERTY);
        found.due = text(ICAL_DUE_PROPERTY);
        found.rrule = text(ICAL_RRULE_PROPERTY);
        icalproperty* status = icalcomponent_get_first_property(todo, ICAL_STATUS_PROPERTY);
        found.completed = icalcomponent_get_first_property(todo, ICAL_COMPLETED_PROPERTY) ||
                          (status && icalproperty_get_status(status) == ICAL_STATUS_COMPLETED);
    }
    icalcomponent_free(calendar);
    return found;
}

// What happens to the calendar folders between two scans.
enum class Change {
    EditedInPlaceSameSizeAndSecond,
    EditedInPlaceSameSizeAndTime,
    Added,
    Removed,
    Renamed,
    CollectionReplaced,
    DisplayNameChanged,
    LinkedFileEdited,
    RootRemoved,
};

// Holds every thread of the global pool while it lives.
class TakenThreadPool {
public:
    TakenThreadPool() {
        QThreadPool* pool = QThreadPool::globalInstance();
        for (int thread = 0; thread < pool->maxThreadCount(); ++thread) {
            pool->start([this] {
                m_taken.release();
                m_release.acquire();
            });
        }
        m_taken.acquire(pool->maxThreadCount());
    }
    ~TakenThreadPool() {
        m_release.release(QThreadPool::globalInstance()->maxThreadCount());
        QThreadPool::globalInstance()->waitForDone();
    }

private:
    QSemaphore m_taken;
    QSemaphore m_release;
};

} // namespace

class VtodoReminderStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.emplace().isValid());
        m_root = m_dir->filePath(u"calendars"_s);
        m_store.emplace(m_root, nullptr);
    }
    void cleanup() {
        m_store.reset();
        m_dir.reset();
    }

    // What a scan lists: incomplete VTODOs only, their due instants, their
    // collection's name; events and done ones are known but not listed.
    void scan_listsTheIncompleteOnes() {
        write(u"home/displayname"_s, "Home\n");
        write(u"home/a.ics"_s,
              calendar(todo("open", "Pay rent", "DUE:20260306T100000Z\r\n") +
                       todo("done", "Old", "STATUS:COMPLETED\r\n") +
                       todo("dropped", "Skip", "STATUS:CANCELLED\r\n") +
                       todo("stamped", "Done too", "COMPLETED:20260101T000000Z\r\n") +
                       todo("dated", "Dentist", "DUE;VALUE=DATE:20260307\r\n") +
                       "BEGIN:VEVENT\r\nUID:event-1\r\nSUMMARY:Meeting\r\n"
                       "DTSTART:20260306T090000Z\r\nEND:VEVENT\r\n"));
        const QList<StoreReminder> listed = m_store->scan();
        QCOMPARE(identifiers(listed), (QStringList{u"open"_s, u"dated"_s}));
        QCOMPARE(listed[0].title, u"Pay rent"_s);
        QCOMPARE(listed[0].due, QDateTime(QDate(2026, 3, 6), QTime(10, 0), Qt::UTC));
        QCOMPARE(listed[0].listTitle, u"Home"_s);
        // A date alone is due at midnight local time (UTC here).
        QCOMPARE(listed[1].due, QDateTime(QDate(2026, 3, 7), QTime(0, 0), Qt::UTC));
        // Only reminders are indexed: an event is nothing to the store.
        QCOMPARE(m_store->kindOf(u"event-1"_s), ReminderStore::ItemKind::Nothing);
        QCOMPARE(m_store->kindOf(u"done"_s), ReminderStore::ItemKind::Reminder);
        QCOMPARE(m_store->kindOf(u"nothing"_s), ReminderStore::ItemKind::Nothing);
    }

    // A file that is not iCalendar is skipped with one line naming it; a
    // repeated identifier keeps the first in scan order, with one line.
    void scan_badFiles() {
        write(u"home/a.ics"_s, calendar(todo("same", "First")));
        write(u"home/b.ics"_s, "not a calendar at all");
        write(u"home/c.ics"_s, calendar(todo("same", "Second")));
        LogCapture log;
        const QList<StoreReminder> listed = m_store->scan();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].title, u"First"_s);
        QCOMPARE(log.lines().size(), 2);
        QVERIFY(log.lines()[0].contains(u"b.ics"_s));
    }

    // Completing keeps what we do not know (an X- property, an alarm), and a
    // UID shaped like a path completes inside its own file and nowhere else.
    void complete_keepsTheRestOfTheFile() {
        const QByteArray extra = "X-OTHER-TOOL:keep me\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                                 "DESCRIPTION:Ring\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";
        write(u"home/a.ics"_s, calendar(todo("../../victim", "Pay rent", extra)));
        QVERIFY(!writeTextFile(m_dir->path(), u"victim"_s, "untouched").isEmpty());
        m_store->scan();
        const QMap<QString, QByteArray> before = tree(m_dir->path());
        QVERIFY(m_store->complete(u"../../victim"_s));
        const QMap<QString, QByteArray> after = tree(m_dir->path());
        QCOMPARE(after.keys(), before.keys());
        QCOMPARE(after.value(u"victim"_s), QByteArray("untouched"));
        const QByteArray written = after.value(u"calendars/home/a.ics"_s);
        for (const QByteArray& kept :
             {QByteArray("X-OTHER-TOOL:keep me"), QByteArray("BEGIN:VALARM"),
              QByteArray("TRIGGER:-PT15M"), QByteArray("STATUS:COMPLETED"),
              QByteArray("PERCENT-COMPLETE:100"), QByteArray("COMPLETED:"),
              QByteArray("LAST-MODIFIED:")})
            QVERIFY2(written.contains(kept), kept.constData());
        QVERIFY(m_store->scan().isEmpty());
    }

    // Completing a repeating reminder completes this time only: libical
    // reads the file back with the next time open, or with the whole done
    // when the rule has no time left. A rule that cannot be followed is
    // refused and the file left as it was.
    void complete_repeating_data() {
        QTest::addColumn<QByteArray>("properties");
        // After the first completion, then after a second one.
        QTest::addColumn<QStringList>("dtstart");
        QTest::addColumn<QStringList>("due");
        // Whether the next completion then completes the whole.
        QTest::addColumn<bool>("runsOut");
        QTest::addColumn<QString>("refusal");
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        row("weekly: start and due move a week")
            << QByteArray("DTSTART:20260302T090000\r\nDUE:20260302T100000\r\n"
                          "RRULE:FREQ=WEEKLY\r\n")
            << QStringList{u"20260309T090000"_s, u"20260316T090000"_s}
            << QStringList{u"20260309T100000"_s, u"20260316T100000"_s} << false << QString();
        row("daily from the due date alone")
            << QByteArray("DUE;VALUE=DATE:20260302\r\nRRULE:FREQ=DAILY;INTERVAL=2\r\n")
            << QStringList{QString(), QString()} << QStringList{u"20260304"_s, u"20260306"_s}
            << false << QString();
        row("in a zone, across the spring change")
            << QByteArray("DTSTART;TZID=Europe/Madrid:20260325T090000\r\n"
                          "DUE;TZID=Europe/Madrid:20260325T093000\r\nRRULE:FREQ=WEEKLY\r\n")
            << QStringList{u"20260401T090000"_s, u"20260408T090000"_s}
            << QStringList{u"20260401T093000"_s, u"20260408T093000"_s} << false << QString();
        row("an excluded week is passed over")
            << QByteArray("DTSTART:20260302T090000\r\nRRULE:FREQ=WEEKLY\r\n"
                          "EXDATE:20260309T090000\r\n")
            << QStringList{u"20260316T090000"_s, u"20260323T090000"_s}
            << QStringList{QString(), QString()} << false << QString();
        row("a count counts the times done")
            << QByteArray("DTSTART:20260302T090000\r\nRRULE:FREQ=WEEKLY;COUNT=2\r\n")
            << QStringList{u"20260309T090000"_s} << QStringList{QString()} << true << QString();
        row("until a day already past") << QByteArray("DTSTART:20260302T090000\r\n"
                                                      "RRULE:FREQ=WEEKLY;UNTIL=20260305T000000\r\n")
                                        << QStringList{} << QStringList{} << true << QString();
        row("no date to repeat from")
            << QByteArray("RRULE:FREQ=WEEKLY\r\n") << QStringList{} << QStringList{} << false
            << u"it repeats but has no date to repeat from"_s;
        row("a rule within the day that is never met")
            << QByteArray("DTSTART:20260302T090000\r\n"
                          "RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\r\n")
            << QStringList{} << QStringList{} << false
            << u"it repeats by a rule that cannot be followed"_s;
    }
    void complete_repeating() {
        QFETCH(QByteArray, properties);
        QFETCH(QStringList, dtstart);
        QFETCH(QStringList, due);
        QFETCH(bool, runsOut);
        QFETCH(QString, refusal);
        write(u"home/r.ics"_s, calendar(todo("rep", "Take out the bins", properties)));
        const QString path = m_root + u"/home/r.ics"_s;
        m_store->scan();
        if (!refusal.isEmpty()) {
            const QByteArray before = readFileBytes(path);
            const ReminderChange change = m_store->complete(u"rep"_s);
            QVERIFY(!change.isSaved());
            QCOMPARE(change.reason(), std::optional(refusal));
            QCOMPARE(readFileBytes(path), before);
            return;
        }
        for (qsizetype time = 0; time < dtstart.size(); ++time) {
            QVERIFY(m_store->complete(u"rep"_s));
            const ReadBack read = readBack(readFileBytes(path), "rep");
            QVERIFY2(!read.completed, qPrintable(QString::number(time)));
            QCOMPARE(read.dtstart, dtstart[time]);
            QCOMPARE(read.due, due[time]);
            QCOMPARE(identifiers(m_store->scan()), QStringList{u"rep"_s});
        }
        // The last time, or a rule with none left: the whole is done.
        QVERIFY(m_store->complete(u"rep"_s));
        QCOMPARE(readBack(readFileBytes(path), "rep").completed, runsOut);
        QCOMPARE(m_store->scan().isEmpty(), runsOut);
    }

    // A weekly reminder done today is listed again, due next week.
    void complete_repeatingListsTheNextTime() {
        write(u"home/r.ics"_s,
              calendar(todo("rep", "Water plants",
                            "DUE:20260302T090000Z\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\n"
                            "STATUS:IN-PROCESS\r\nPERCENT-COMPLETE:50\r\n")));
        m_store->scan();
        QVERIFY(m_store->complete(u"rep"_s));
        const QList<StoreReminder> listed = m_store->scan();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].due, QDateTime(QDate(2026, 3, 9), QTime(9, 0), Qt::UTC));
        const QByteArray written = readFileBytes(m_root + u"/home/r.ics"_s);
        QVERIFY(written.contains("STATUS:NEEDS-ACTION"));
        QVERIFY(!written.contains("PERCENT-COMPLETE"));
        QVERIFY(written.contains("RRULE:FREQ=WEEKLY;BYDAY=MO"));
    }

    // Removing one of two keeps the other in the file; removing the last one
    // removes the file.
    void remove_onlyItsComponent() {
        write(u"home/two.ics"_s, calendar(todo("a", "First") + todo("b", "Second")));
        m_store->scan();
        QVERIFY(m_store->remove(u"a"_s));
        QCOMPARE(identifiers(m_store->scan()), QStringList{u"b"_s});
        QVERIFY(m_store->remove(u"b"_s));
        QVERIFY(!QFile::exists(m_root + u"/home/two.ics"_s));
        QVERIFY(!m_store->remove(u"b"_s));
    }

    // Changes name their file only through the last scan; a file changed or
    // removed since is read again, and a vanished UID answers false.
    void changes_readTheFileAgain() {
        write(u"home/a.ics"_s, calendar(todo("a", "First")));
        m_store->scan();
        write(u"home/a.ics"_s, calendar(todo("a", "Renamed elsewhere")));
        QVERIFY(m_store->setDue(u"a"_s, ReminderDueComponents{2026, 3, 9, 9, 0}));
        const QList<StoreReminder> listed = m_store->scan();
        QCOMPARE(listed[0].title, u"Renamed elsewhere"_s);
        QCOMPARE(listed[0].due, QDateTime(QDate(2026, 3, 9), QTime(9, 0), Qt::UTC));
        QVERIFY(readFileBytes(m_root + u"/home/a.ics"_s).contains("DUE:20260309T090000\r\n"));
        write(u"home/a.ics"_s, calendar(todo("other", "Replaced")));
        QVERIFY(!m_store->complete(u"a"_s));
        QFile::remove(m_root + u"/home/a.ics"_s);
        QVERIFY(!m_store->setDue(u"a"_s, std::nullopt));
    }

    // A new reminder: a new file named by its fresh UID, in the first
    // writable collection by display name, seen by the next scan.
    void add_toTheDefaultList() {
        write(u"zz/displayname"_s, "Alpha\n");
        write(u"aa/displayname"_s, "Work\n");
        QVERIFY(m_store->add(u"buy milk"_s, ReminderDueComponents{2026, 3, 7, 9, 0}));
        const QStringList files = QDir(m_root + u"/zz"_s).entryList({u"*.ics"_s});
        QCOMPARE(files.size(), 1);
        const QList<StoreReminder> listed = m_store->scan();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].identifier + u".ics"_s, files[0]);
        QCOMPARE(listed[0].title, u"buy milk"_s);
        QCOMPARE(listed[0].listTitle, u"Alpha"_s);
        QCOMPARE(listed[0].due, QDateTime(QDate(2026, 3, 7), QTime(9, 0), Qt::UTC));
        const QByteArray written = readFileBytes(m_root + u"/zz/"_s + files[0]);
        QVERIFY(written.contains("DTSTAMP:"));
        QVERIFY(written.contains("CREATED:"));
    }

    // Without a collection that can be written, nothing is written anywhere,
    // and the refusal says where a list is missing.
    void add_withoutACollection() {
        const QString missing = u"no task list in "_s + m_root;
        LogCapture log;
        QCOMPARE(m_store->addBlocker(), std::optional(missing));
        QCOMPARE(m_store->add(u"buy milk"_s, std::nullopt).reason(), std::optional(missing));
        QVERIFY(QDir().mkpath(m_root));
        const ReminderChange change = m_store->add(u"buy milk"_s, std::nullopt);
        QVERIFY(!change.isSaved());
        QCOMPARE(change.reason(), std::optional(missing));
        QCOMPARE(log.lines().size(), 2);
        // The administrator may write anywhere: only others see a folder locked.
        if (::geteuid() == 0)
            return;
        write(u"locked/displayname"_s, "Locked\n");
        QVERIFY(QFile::setPermissions(m_root + u"/locked"_s, QFile::ReadOwner | QFile::ExeOwner));
        QCOMPARE(m_store->add(u"buy milk"_s, std::nullopt).reason(),
                 std::optional(missing + u" can be written to"_s));
        QFile::setPermissions(m_root + u"/locked"_s,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(tree(m_root).keys(), QStringList{u"locked/displayname"_s});
    }

    // What the add row shows is what comes back: a typed title cleaned by
    // the parser, written and read again through libical, is the same text;
    // a due date the file cannot keep is refused, not lost.
    void add_keepsWhatWasTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        row("line breaks") << u"buy\r\nmilk\r"_s << u"buy milk"_s;
        row("control characters") << u"buy\u0001 mi\u007flk\u009b"_s << u"buy milk"_s;
        row("spaces around") << u"  \t buy milk \u00a0"_s << u"buy milk"_s;
        row("what follows a NUL") << QString(u"buy milk"_s + QChar(0) + u" hidden"_s)
                                  << u"buy milk"_s;
        row("only controls") << u"\u0001\u0002"_s << QString();
        row("iCalendar's own characters") << u"a;b,c\\d:e \"f\""_s << u"a;b,c\\d:e \"f"_s;
        row("beyond the first plane")
            << u"call 👩‍👧 mañana"_s << u"call 👩‍👧 mañana"_s;
        row("tabs inside") << u"buy\t\tmilk"_s << u"buy milk"_s;
    }
    void add_keepsWhatWasTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        write(u"home/displayname"_s, "Home\n");
        const QString cleaned = cleanReminderTitle(typed);
        QCOMPARE(cleaned, title);
        if (title.isEmpty())
            return;
        QVERIFY(m_store->add(cleaned, std::nullopt));
        const QList<StoreReminder> listed = m_store->scan();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].title, std::optional(title));
    }
    void add_refusesDatesTheFileCannotKeep_data() {
        QTest::addColumn<ReminderDueComponents>("due");
        QTest::addColumn<bool>("kept");
        QTest::newRow("9999-12-31") << ReminderDueComponents{9999, 12, 31, 9, 0} << false;
        QTest::newRow("3001-01-01") << ReminderDueComponents{3001, 1, 1, 0, 0} << false;
        QTest::newRow("3000-12-31") << ReminderDueComponents{3000, 12, 31, 23, 59} << true;
        QTest::newRow("0001-01-01") << ReminderDueComponents{1, 1, 1, 9, 0} << true;
    }
    void add_refusesDatesTheFileCannotKeep() {
        QFETCH(ReminderDueComponents, due);
        QFETCH(bool, kept);
        write(u"home/displayname"_s, "Home\n");
        const ReminderChange change = m_store->add(u"far off"_s, due);
        QCOMPARE(change.isSaved(), kept);
        if (!kept) {
            QCOMPARE(change.reason(),
                     std::optional(u"calendar files keep no due date after the year 3000"_s));
            QVERIFY(m_store->scan().isEmpty());
            return;
        }
        const QList<StoreReminder> listed = m_store->scan();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].due, QDateTime(QDate(due.year, due.month, due.day),
                                          QTime(due.hour, due.minute), Qt::UTC));
        // A due date set later is refused the same way.
        QVERIFY(!m_store->setDue(listed[0].identifier, ReminderDueComponents{9999, 12, 31, 9, 0}));
        QCOMPARE(m_store->scan()[0].due, listed[0].due);
    }

    // A floating time the clocks skip reads as the wall clock then shows it:
    // 02:30 on the night they go forward is 03:30, the hour of the gap
    // added once.
    void scan_floatingTimeInAClockGap_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QByteArray>("due");
        QTest::addColumn<QDateTime>("expected");
        const QTimeZone madrid("Europe/Madrid");
        const QTimeZone newYork("America/New_York");
        QTest::newRow("Madrid, 02:30 in the gap")
            << QByteArray("Europe/Madrid") << QByteArray("20260329T023000")
            << QDateTime(QDate(2026, 3, 29), QTime(3, 30), madrid);
        QTest::newRow("Madrid, 03:00 after it")
            << QByteArray("Europe/Madrid") << QByteArray("20260329T030000")
            << QDateTime(QDate(2026, 3, 29), QTime(3, 0), madrid);
        QTest::newRow("New York, 02:30 in the gap")
            << QByteArray("America/New_York") << QByteArray("20260308T023000")
            << QDateTime(QDate(2026, 3, 8), QTime(3, 30), newYork);
        QTest::newRow("New York, 01:59 before it")
            << QByteArray("America/New_York") << QByteArray("20260308T015900")
            << QDateTime(QDate(2026, 3, 8), QTime(1, 59), newYork);
    }
    void scan_floatingTimeInAClockGap() {
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, due);
        QFETCH(QDateTime, expected);
        const ScopedEnvironmentVariable timeZone("TZ", zone);
        write(u"home/a.ics"_s, calendar(todo("gap", "Early", "DUE:" + due + "\r\n")));
        const QList<StoreReminder> listed = m_store->scan();
        QCOMPARE(listed.size(), 1);
        QVERIFY(listed[0].due);
        QCOMPARE(listed[0].due->toUTC(), expected.toUTC());
    }

    // A VTIMEZONE whose parts repeat every second would have libical lay out
    // decades of seconds at the first due date it converts. The scan refuses
    // it with one line and reads the due date in the system's zone of that
    // name, or as local time, beside the other reminders; completing a
    // repeating reminder of that file, which walks its rule, is refused.
    void scan_timeZoneThatRepeatsTooOften_data() {
        QTest::addColumn<QByteArray>("tzid");
        QTest::addColumn<QDateTime>("expectedDue");
        QTest::addColumn<QString>("expectedReading");
        QTest::newRow("known name")
            << QByteArray("Europe/Madrid") << QDateTime(QDate(2026, 3, 6), QTime(9, 0), Qt::UTC)
            << u"its times are read in the system's zone of that name"_s;
        QTest::newRow("unknown name")
            << QByteArray("Orv/Ticking") << QDateTime(QDate(2026, 3, 6), QTime(10, 0), Qt::UTC)
            << u"its times are read as local times"_s;
    }
    void scan_timeZoneThatRepeatsTooOften() {
        QFETCH(QByteArray, tzid);
        QFETCH(QDateTime, expectedDue);
        QFETCH(QString, expectedReading);
        const ScopedEnvironmentVariable timeZone("TZ", "UTC");
        const QByteArray ticking =
            "BEGIN:VTIMEZONE\r\nTZID:" + tzid +
            "\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\n"
            "DTSTART:19700101T000000\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
            "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0400\r\nDTSTART:19700101T000000\r\n"
            "RRULE:FREQ=SECONDLY\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
        write(
            u"home/a.ics"_s,
            calendar(ticking +
                     todo("zoned", "File taxes", "DUE;TZID=" + tzid + ":20260306T100000\r\n") +
                     todo("weekly", "Water plants",
                          "DTSTART;TZID=" + tzid +
                              ":20260302T090000\r\nRRULE:FREQ=WEEKLY;UNTIL=20270101T000000Z\r\n")));
        write(u"home/b.ics"_s, calendar(todo("good", "Call mum", "DUE:20260307T100000Z\r\n")));
        LogCapture log;
        const QList<StoreReminder> listed = m_store->scan();
        QCOMPARE(identifiers(listed), (QStringList{u"zoned"_s, u"weekly"_s, u"good"_s}));
        QCOMPARE(listed[0].due, expectedDue);
        QCOMPARE(listed[2].due, QDateTime(QDate(2026, 3, 7), QTime(10, 0), Qt::UTC));
        QCOMPARE(log.lines(),
                 QStringList{u"calendar file home/a.ics defines the time zone \"%1\" by a rule "
                             u"no real zone uses; "_s.arg(QString::fromLatin1(tzid)) +
                             expectedReading});
        const QByteArray before = readFileBytes(m_root + u"/home/a.ics"_s);
        const ReminderChange change = m_store->complete(u"weekly"_s);
        QVERIFY(!change.isSaved());
        QCOMPARE(change.reason(),
                 std::optional(u"its file defines a time zone by a rule no real zone uses"_s));
        QCOMPARE(readFileBytes(m_root + u"/home/a.ics"_s), before);
    }

    // The fetch scans on a thread of the store's own: with every thread of
    // the global pool taken (by the clipboard's image work, say), it still
    // answers.
    void fetch_answersWhileTheThreadPoolIsTaken() {
        write(u"home/a.ics"_s, calendar(todo("open", "Pay rent")));
        const TakenThreadPool taken;
        struct Answer {
            QMutex mutex;
            std::optional<QList<StoreReminder>> reminders;
        };
        const auto answer = std::make_shared<Answer>();
        m_store->fetchIncomplete([answer](QList<StoreReminder> found) {
            const QMutexLocker lock(&answer->mutex);
            answer->reminders = std::move(found);
        });
        const auto answered = [&answer]() -> std::optional<QList<StoreReminder>> {
            const QMutexLocker lock(&answer->mutex);
            return answer->reminders;
        };
        QTRY_VERIFY_WITH_TIMEOUT(answered().has_value(), 30'000);
        QCOMPARE(identifiers(*answered()), QStringList{u"open"_s});
    }

    // A scan removes the temporary files an interrupted write left in a
    // collection ("NAME.ics.tmp-XXXXXX"), and nothing else of the user's.
    void scan_removesLeftTemporaries() {
        write(u"home/a.ics"_s, calendar(todo("a", "First")));
        const QStringList left{u"a.ics.tmp-Ab3xZ9"_s, u"0123.ics.tmp-000000"_s};
        const QStringList kept{u"a.ics"_s,
                               u"a.ics.tmp-Ab3xZ"_s,
                               u"a.ics.tmp-Ab3xZ90"_s,
                               u"a.ics.tmp-Ab3x_9"_s,
                               u"a.vcf.tmp-Ab3xZ9"_s,
                               u"notes.txt.tmp-Ab3xZ9"_s,
                               u".tmp-Ab3xZ9"_s,
                               u"x.ics.tmp-Ab3xZ9.ics"_s};
        for (const QString& name : left + kept.sliced(1))
            write(u"home/"_s + name, "BEGIN:VCALENDAR\r\n");
        QVERIFY(QDir().mkpath(m_root + u"/home/folder.ics.tmp-Ab3xZ9"_s));
        LogCapture log;
        QCOMPARE(identifiers(m_store->scan()), QStringList{u"a"_s});
        QStringList expected = kept + QStringList{u"folder.ics.tmp-Ab3xZ9"_s};
        expected.sort();
        QCOMPARE(QDir(m_root + u"/home"_s)
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 expected);
    }

    // A scan never answers a stale list, whether the folders are watched or
    // every file is checked: each change below shows in the next scan, and
    // changes find the files where they are now.
    void scan_seesEveryChange_data() {
        QTest::addColumn<VtodoReminderStore::ChangeCheck>("check");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("expected");
        const struct {
            const char* name;
            Change change;
            QStringList expected;
        } cases[] = {
            {"edited in place, same size and second",
             Change::EditedInPlaceSameSizeAndSecond,
             {u"a Fixed (Home)"_s, u"b Second (Home)"_s}},
            {"file added",
             Change::Added,
             {u"a First (Home)"_s, u"b Second (Home)"_s, u"c Third (Home)"_s}},
            {"file removed", Change::Removed, {u"a First (Home)"_s}},
            {"file renamed", Change::Renamed, {u"b Second (Home)"_s, u"a First (Home)"_s}},
            {"collection folder replaced", Change::CollectionReplaced, {u"x Replaced (Other)"_s}},
            {"display name changed",
             Change::DisplayNameChanged,
             {u"a First (Errands)"_s, u"b Second (Errands)"_s}},
            {"file behind a link edited",
             Change::LinkedFileEdited,
             {u"a First (Home)"_s, u"b Second (Home)"_s, u"l Linked again (Home)"_s}},
            {"root removed", Change::RootRemoved, {}},
        };
        for (const auto& [check, mode] :
             {std::pair{VtodoReminderStore::ChangeCheck::WatchFolders, "watched"},
              std::pair{VtodoReminderStore::ChangeCheck::CheckEveryFile, "every file"}}) {
            for (const auto& c : cases)
                QTest::addRow("%s, %s", mode, c.name) << check << c.change << c.expected;
        }
        // Only a watch sees a file whose size and time are put back exactly.
        QTest::addRow("watched, edited in place, same size and time")
            << VtodoReminderStore::ChangeCheck::WatchFolders << Change::EditedInPlaceSameSizeAndTime
            << QStringList{u"a Fixed (Home)"_s, u"b Second (Home)"_s};
    }
    void scan_seesEveryChange() {
        QFETCH(VtodoReminderStore::ChangeCheck, check);
        QFETCH(Change, change);
        QFETCH(QStringList, expected);
        m_store.emplace(m_root, nullptr, check);
        write(u"home/displayname"_s, "Home\n");
        write(u"home/a.ics"_s, calendar(todo("a", "First")));
        write(u"home/b.ics"_s, calendar(todo("b", "Second")));
        const QString outside = m_dir->filePath(u"linked.ics"_s);
        if (change == Change::LinkedFileEdited) {
            QVERIFY(!writeTextFile(m_dir->path(), u"linked.ics"_s, calendar(todo("l", "Linked")))
                         .isEmpty());
            QVERIFY(QFile::link(outside, m_root + u"/home/l.ics"_s));
        }
        // Twice: the second scan is the one a watch vouches for.
        m_store->scan();
        m_store->scan();
        switch (change) {
        case Change::EditedInPlaceSameSizeAndSecond:
        case Change::EditedInPlaceSameSizeAndTime:
            QVERIFY(overwriteInPlaceKeepingTime(m_root + u"/home/a.ics"_s,
                                                calendar(todo("a", "Fixed")),
                                                change == Change::EditedInPlaceSameSizeAndTime));
            break;
        case Change::Added:
            write(u"home/c.ics"_s, calendar(todo("c", "Third")));
            break;
        case Change::Removed:
            QVERIFY(QFile::remove(m_root + u"/home/b.ics"_s));
            break;
        case Change::Renamed:
            QVERIFY(QFile::rename(m_root + u"/home/a.ics"_s, m_root + u"/home/z.ics"_s));
            break;
        case Change::CollectionReplaced:
            write(u".incoming/displayname"_s, "Other\n");
            write(u".incoming/x.ics"_s, calendar(todo("x", "Replaced")));
            QVERIFY(QDir().rename(m_root + u"/home"_s, m_dir->filePath(u"old-home"_s)));
            QVERIFY(QDir().rename(m_root + u"/.incoming"_s, m_root + u"/home"_s));
            break;
        case Change::DisplayNameChanged:
            write(u"home/displayname"_s, "Errands\n");
            break;
        case Change::LinkedFileEdited:
            QVERIFY(
                overwriteInPlaceKeepingTime(outside, calendar(todo("l", "Linked again")), false));
            break;
        case Change::RootRemoved:
            QVERIFY(QDir(m_root).removeRecursively());
            break;
        }
        QCOMPARE(described(m_store->scan()), expected);
        // Changes go to the file that holds each reminder now.
        for (const QString& line : std::as_const(expected)) {
            const QString identifier = line.section(u' ', 0, 0);
            QVERIFY2(m_store->complete(identifier), qPrintable(identifier));
        }
        QCOMPARE(described(m_store->scan()), QStringList());
    }

private:
    void write(const QString& relative, const QByteArray& bytes) {
        QVERIFY(!writeTextFile(m_root, relative, bytes).isEmpty());
    }

    std::optional<QTemporaryDir> m_dir;
    QString m_root;
    std::optional<VtodoReminderStore> m_store;
};

ORV_TEST_MAIN(VtodoReminderStoreTest)
#include "tst_VtodoReminderStore.moc"
