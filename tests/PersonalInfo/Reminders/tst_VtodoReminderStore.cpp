// SPDX-License-Identifier: GPL-3.0-or-later
// Reminders kept as VTODO components in a vdir calendar root written by the
// tests: what a scan lists, and that every change edits only its own
// component and keeps what other tools wrote.

#include "DesktopFiles.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/linux/VtodoReminderStore.h"
#include "StoreFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace Orv::Testing;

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
        QCOMPARE(m_store->kindOf(u"event-1"_s), ReminderStore::ItemKind::OtherItem);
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

    // Without a collection that can be written, nothing is written anywhere.
    void add_withoutACollection() {
        QVERIFY(QDir().mkpath(m_root));
        LogCapture log;
        QVERIFY(!m_store->add(u"buy milk"_s, std::nullopt));
        QCOMPARE(log.lines().size(), 1);
        // The administrator may write anywhere: only others see a folder locked.
        if (::geteuid() == 0)
            return;
        write(u"locked/displayname"_s, "Locked\n");
        QVERIFY(QFile::setPermissions(m_root + u"/locked"_s, QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(!m_store->add(u"buy milk"_s, std::nullopt));
        QFile::setPermissions(m_root + u"/locked"_s,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(tree(m_root).keys(), QStringList{u"locked/displayname"_s});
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
