// SPDX-License-Identifier: GPL-3.0-or-later
// Reading processes from /proc: fixture folders for the awkward cases, and
// this test's own process.

#include "OrvTest.h"
#include "Platform/linux/ProcProcessReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using namespace Orv;

namespace {

// The fields of a stat line after the command name, starting at field 3; the
// start time (field 22) is 777.
const QByteArray statTail =
    " S 1 4312 4312 0 -1 4194560 1024 0 0 0 12 3 0 0 20 0 1 0 777 123456 789 "
    "18446744073709551615 1 1 0 0 0 0 0 4096 0 0 0 17 2 0 0 0 0 0\n";
// Of the four Uid numbers (real, effective, saved, file system) only the first is 1000, so a
// reader that took another column would return 0 and fail the uid check.
const QByteArray status = "Name:\ttool\nUmask:\t0022\nState:\tS (sleeping)\n"
                          "Uid:\t1000\t0\t0\t0\nGid:\t1000\t1000\t1000\t1000\n";

// True only if every byte was accepted. The parent folder must already exist, since opening a file
// does not create it.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class ProcProcessReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsStatAndStatus_data() {
        QTest::addColumn<QByteArray>("stat");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("readable");
        QTest::newRow("plain") << QByteArray("4312 (tool)" + statTail) << status << true;
        // A program may name itself anything, blanks and parentheses included.
        QTest::newRow("name with ') ('")
            << QByteArray("4312 (a) (b 1 2 3)" + statTail) << status << true;
        // Ends at field 5, so the start time in field 22 is never reached.
        QTest::newRow("stat cut short") << QByteArray("4312 (tool) S 1 4312") << status << false;
        QTest::newRow("no command name") << QByteArray("4312 tool S 1") << status << false;
        // The stat line is good here: a missing owner alone must fail the whole reading.
        QTest::newRow("no Uid line")
            << QByteArray("4312 (tool)" + statTail) << QByteArray("Name:\ttool\n") << false;
        // The empty array makes the test skip writing the file, so this row covers a missing
        // status, not an empty one.
        QTest::newRow("no status") << QByteArray("4312 (tool)" + statTail) << QByteArray() << false;
    }
    void readsStatAndStatus() {
        QFETCH(QByteArray, stat);
        QFETCH(QByteArray, status);
        QFETCH(bool, readable);
        QTemporaryDir proc;
        const QString folder = proc.filePath(u"4312"_qs);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(folder + u"/stat", stat));
        if (!status.isEmpty())
            QVERIFY(writeFile(folder + u"/status", status));
        // The link's target need not exist: the expected path is the link's own text.
        QVERIFY(QFile::link(u"/usr/bin/tool"_qs, folder + u"/exe"));

        const auto reading = ProcProcessReader(proc.path()).read(4312);
        QCOMPARE(reading.has_value(), readable);
        // A failed reading holds no value, so the checks below must not dereference it.
        if (!readable)
            return;
        // For the name "(a) (b 1 2 3)", counting fields by blanks, or from the first ")", lands
        // four places early, on 20 instead of 777.
        QCOMPARE(reading->startTime, quint64(777));
        QCOMPARE(reading->uid, 1000u); // the real id, not the effective 0
        QCOMPARE(reading->executable, u"/usr/bin/tool"_qs);
    }

    void noProcessReadsAsNone_data() {
        QTest::addColumn<qint32>("pid");
        QTest::newRow("no such folder") << 99999;
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -4312;
    }
    void noProcessReadsAsNone() {
        QFETCH(qint32, pid);
        QTemporaryDir proc;
        QVERIFY(!ProcProcessReader(proc.path()).read(pid));
    }

    void readsItsOwnProcess() {
        const auto reading = ProcProcessReader().read(qint32(::getpid()));
        QVERIFY(reading);
        QCOMPARE(reading->uid, uint(::getuid()));
        QCOMPARE(reading->executable, QCoreApplication::applicationFilePath());
        QVERIFY(reading->startTime > 0);
        // A start time is fixed for the life of a process, so two readings must agree. Code that
        // pairs it with the pid to recognise a process depends on this.
        QCOMPARE(ProcProcessReader().read(qint32(::getpid()))->startTime, reading->startTime);
    }
};

ORV_TEST_MAIN(ProcProcessReaderTest)
#include "tst_ProcProcessReader.moc"
