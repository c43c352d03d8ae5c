// SPDX-License-Identifier: GPL-3.0-or-later
// The plocate file index: against a real database that updatedb builds over
// a fixture folder (names with quotes, blanks, "$(…)", wildcards and a
// leading "-" are found literally, and the command in a name never runs),
// and with the fake plocate of tests/fixtures, which records its arguments
// and answers endlessly or not at all (the count and the time limit stop
// it). plocate is looked up on PATH once; without it the index answers
// nothing and says so once.

#include "DesktopFiles.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/linux/PlocateFileIndex.h"
#include "ScopedEnvironmentVariable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <climits>
#include <optional>
#include <signal.h>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace Orv::Testing;
using namespace std::chrono_literals;

namespace {

// Names whose characters mean something to a shell, to a glob or to an
// option parser.
const QStringList trickyNames{
    u"a*b.txt"_s,
    u"axxb.txt"_s,
    u"x[ab]y.txt"_s,
    u"xay.txt"_s,
    u"q?m.txt"_s,
    u"qzm.txt"_s,
    u"back\\slash.txt"_s,
    u"bob's notes.txt"_s,
    u"\"quoted\".txt"_s,
    u"with space.md"_s,
    u"$(touch pwned).txt"_s,
    u"`touch pwned2`.txt"_s,
    u"-rf.txt"_s,
    u"Report.PDF"_s,
    u"ÉTÉ.txt"_s,
    u"semi;colon.txt"_s,
};

QString fixtureFolder() {
    return qEnvironmentVariable("ORV_SOURCE_DIR") + u"/tests/fixtures"_s;
}

QByteArray nulList(const QStringList& items) {
    QByteArray bytes;
    for (const QString& item : items)
        bytes += item.toUtf8() + '\0';
    return bytes;
}

} // namespace

class PlocateFileIndexTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One database for the real-plocate cases: the fixture "home" with the
    // tricky names, hidden and nested files, and a sibling folder outside it.
    void initTestCase() {
        m_root = QDir::cleanPath(QDir::tempPath()) + u"/plocate-fixture"_s;
        m_home = m_root + u"/home/ana"_s;
        for (const QString& name : trickyNames)
            QVERIFY(!writeTextFile(m_home, name, {}).isEmpty());
        QVERIFY(!writeTextFile(m_home, u".cache/report.txt"_s, {}).isEmpty());
        QVERIFY(!writeTextFile(m_home, u"sub/report2.txt"_s, {}).isEmpty());
        QVERIFY(!writeTextFile(m_root, u"home/bob/report-of-bob.txt"_s, {}).isEmpty());
        m_database = QDir::cleanPath(QDir::tempPath()) + u"/files.db"_s;
        const QString updatedb = QStandardPaths::findExecutable(u"updatedb"_s);
        QVERIFY2(!updatedb.isEmpty(), "updatedb (Debian package plocate) is not installed");
        QProcess process;
        // No pruning and no visibility check, so that every fixture file is
        // listed whoever runs the test, root in CI included.
        process.start(updatedb,
                      {u"-U"_s, m_root, u"-o"_s, m_database, u"-l"_s, u"no"_s, u"--prunepaths"_s,
                       u""_s, u"--prunefs"_s, u""_s, u"--prunenames"_s, u""_s});
        QVERIFY(process.waitForFinished(60000));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAllStandardError().constData());
    }

    // Every query is one literal argument: what it names is found, and only
    // that, whatever shell, glob or option syntax it holds.
    void realDatabaseMatchesLiterally_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("star") << u"a*b"_s << QStringList{u"a*b.txt"_s};
        QTest::newRow("brackets") << u"x[ab]y"_s << QStringList{u"x[ab]y.txt"_s};
        QTest::newRow("question mark") << u"q?m"_s << QStringList{u"q?m.txt"_s};
        QTest::newRow("backslash") << u"back\\slash"_s << QStringList{u"back\\slash.txt"_s};
        QTest::newRow("single quote") << u"bob's"_s << QStringList{u"bob's notes.txt"_s};
        QTest::newRow("double quotes") << u"\"quoted\""_s << QStringList{u"\"quoted\".txt"_s};
        QTest::newRow("space") << u"with space"_s << QStringList{u"with space.md"_s};
        QTest::newRow("command substitution")
            << u"$(touch pwned)"_s << QStringList{u"$(touch pwned).txt"_s};
        QTest::newRow("back quotes") << u"`touch pwned2`"_s << QStringList{u"`touch pwned2`.txt"_s};
        QTest::newRow("semicolon") << u"semi;colon"_s << QStringList{u"semi;colon.txt"_s};
        QTest::newRow("leading dash") << u"-rf"_s << QStringList{u"-rf.txt"_s};
        QTest::newRow("a lone dash") << u"-"_s << QStringList{u"-rf.txt"_s};
        QTest::newRow("case ignored")
            << u"report"_s
            << QStringList{u"Report.PDF"_s, u".cache/report.txt"_s, u"sub/report2.txt"_s};
        QTest::newRow("case ignored beyond ASCII") << u"été"_s << QStringList{u"ÉTÉ.txt"_s};
        QTest::newRow("nothing") << u"zzz"_s << QStringList();
    }
    void realDatabaseMatchesLiterally() {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        const PlocateFileIndex index(m_database);
        QStringList found = index.findByName(query, m_home, 50);
        QStringList expected;
        for (const QString& name : names)
            expected.append(m_home + u'/' + name);
        found.sort();
        expected.sort();
        QCOMPARE(found, expected);
        // No name ran as a command, here or anywhere near.
        for (const QString& folder : {QDir::currentPath(), m_home, QDir::homePath()}) {
            QVERIFY(!QFile::exists(folder + u"/pwned"_s));
            QVERIFY(!QFile::exists(folder + u"/pwned2"_s));
        }
    }

    // Paths outside the folder are skipped and do not count; the count stops
    // the reading.
    void realDatabaseKeepsToTheFolderAndTheCount() {
        const PlocateFileIndex index(m_database);
        QCOMPARE(index.findByName(u"report"_s, m_root + u"/home/bob"_s, 10),
                 QStringList{m_root + u"/home/bob/report-of-bob.txt"_s});
        QCOMPARE(index.findByName(u"report"_s, m_root + u"/home/bob/"_s, 10),
                 QStringList{m_root + u"/home/bob/report-of-bob.txt"_s});
        QCOMPARE(index.findByName(u"report"_s, m_root, 10).size(), 4);
        QCOMPARE(index.findByName(u"report"_s, m_root, 2).size(), 2);
        QVERIFY(index.findByName(u"report"_s, m_root, 0).isEmpty());
        // "ana" is no folder of "anabel"'s.
        QVERIFY(index.findByName(u"report"_s, m_root + u"/home/an"_s, 10).isEmpty());
    }

    // The query reaches plocate as one argument after "--", its wildcard
    // characters escaped; the database follows "-d" when one is set.
    void argumentsKeepTheQueryLiteral_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("arguments");
        const QStringList flags{u"-b"_s, u"-i"_s, u"-0"_s, u"--"_s};
        QTest::newRow("plain, default databases")
            << QString() << u"report"_s << flags + QStringList{u"report"_s};
        QTest::newRow("own database")
            << u"/var/tmp/my files.db"_s << u"report"_s
            << QStringList{u"-d"_s, u"/var/tmp/my files.db"_s} + flags + QStringList{u"report"_s};
        QTest::newRow("wildcards escaped")
            << QString() << u"a*b?[c]\\d"_s << flags + QStringList{u"a\\*b\\?\\[c\\]\\\\d"_s};
        QTest::newRow("shell syntax untouched")
            << QString() << u"$(rm -rf ~) 'x' \"y\" `z`;|&"_s
            << flags + QStringList{u"$(rm -rf ~) 'x' \"y\" `z`;|&"_s};
        QTest::newRow("leading dashes")
            << QString() << u"--help"_s << flags + QStringList{u"--help"_s};
    }
    void argumentsKeepTheQueryLiteral() {
        QFETCH(QString, database);
        QFETCH(QString, query);
        QFETCH(QStringList, arguments);
        QCOMPARE(PlocateFileIndex::arguments(database, query), arguments);

        // And so they arrive, one by one, at the program.
        FakePlocate fake(u"paths"_s);
        const PlocateFileIndex index(database);
        QVERIFY(index.findByName(query, QDir::homePath(), 5).isEmpty());
        QCOMPARE(fake.arguments(), arguments);
    }

    // The output is read as it comes and the program stopped once enough
    // paths below the folder are read.
    void stopsAtTheCount() {
        FakePlocate fake(u"endless"_s);
        const PlocateFileIndex index;
        const QStringList found = index.findByName(u"endless"_s, QDir::homePath(), 3);
        QCOMPARE(found, (QStringList{QDir::homePath() + u"/endless-1"_s,
                                     QDir::homePath() + u"/endless-2"_s,
                                     QDir::homePath() + u"/endless-3"_s}));
        QVERIFY(fake.hasEnded());
    }

    // Only paths below the folder count; names that are not UTF-8 and empty
    // entries are skipped.
    void skipsWhatCannotBeShown() {
        const QString home = QDir::homePath();
        FakePlocate fake(u"paths"_s);
        const QByteArray notUtf8 = (home + u"/bad-"_s).toUtf8() + "\xff-name" + '\0';
        fake.setOutput(nulList({u"/elsewhere/a"_s, home + u"/a"_s, QString(), home + u"/b"_s}) +
                       notUtf8 + nulList({home + u"/c"_s, home + u"/d"_s}));
        const PlocateFileIndex index;
        QCOMPARE(index.findByName(u"x"_s, home, 3),
                 (QStringList{home + u"/a"_s, home + u"/b"_s, home + u"/c"_s}));
    }

    // Each path is cleaned before the folder test, so ".." cannot climb out
    // of it; a path longer than PATH_MAX is dropped, however long it runs
    // without a NUL byte, and the next one is read.
    void boundsAndCleansEachPath_data() {
        const QString home = QDir::homePath();
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("climbing out of the folder")
            << nulList({home + u"/../../etc/passwd"_s, home + u"/a"_s})
            << QStringList{home + u"/a"_s};
        QTest::newRow("cleaned within the folder")
            << nulList({home + u"/x/../b"_s, home + u"/./c"_s, home + u"//d"_s})
            << QStringList{home + u"/b"_s, home + u"/c"_s, home + u"/d"_s};
        QTest::newRow("relative") << nulList({u"a/b"_s, u"../a"_s}) << QStringList();
        QTest::newRow("past PATH_MAX")
            << nulList({home + u'/' + QString(PATH_MAX, u'a'), home + u"/next"_s})
            << QStringList{home + u"/next"_s};
        QTest::newRow("megabytes without a NUL byte")
            << nulList({home + u'/' + QString(4 << 20, u'z'), home + u"/next"_s})
            << QStringList{home + u"/next"_s};
    }
    void boundsAndCleansEachPath() {
        QFETCH(QByteArray, output);
        QFETCH(QStringList, found);
        FakePlocate fake(u"paths"_s);
        fake.setOutput(output);
        const PlocateFileIndex index;
        QCOMPARE(index.findByName(u"x"_s, QDir::homePath(), 10), found);
    }

    // A plocate that does not answer is stopped after the time limit; what
    // it said before counts.
    void stopsAHungIndex() {
        const QString home = QDir::homePath();
        FakePlocate fake(u"hang"_s);
        fake.setOutput(nulList({home + u"/early"_s}));
        const PlocateFileIndex index({}, 300ms);
        LogCapture log;
        // Off the main thread, as file search asks it.
        QFuture<QStringList> finding =
            QtConcurrent::run([&] { return index.findByName(u"x"_s, home, 10); });
        finding.waitForFinished();
        QCOMPARE(finding.result(), QStringList{home + u"/early"_s});
        QCOMPARE(log.lines(),
                 QStringList{u"orv: plocate gave no answer within 300 ms and was stopped"_s});
        QVERIFY(fake.hasEnded());
    }

    // plocate is looked up once, by the first request, which may come from
    // several worker threads at once: they all run the fake, and so do later
    // requests after PATH changed to name the real plocate first.
    void looksPlocateUpOnce() {
        const QString home = QDir::homePath();
        FakePlocate fake(u"paths"_s);
        fake.setOutput(nulList({home + u"/a"_s}));
        const PlocateFileIndex index;
        QList<QFuture<QStringList>> findings;
        for (int i = 0; i < 4; ++i)
            findings.append(QtConcurrent::run([&] { return index.findByName(u"x"_s, home, 10); }));
        for (QFuture<QStringList>& finding : findings)
            QCOMPARE(finding.result(), QStringList{home + u"/a"_s});

        const ScopedEnvironmentVariable path("PATH", "/usr/bin:/bin");
        QCOMPARE(index.findByName(u"x"_s, home, 10), QStringList{home + u"/a"_s});
    }

    void withoutPlocateAnswersNothingAndSaysSoOnce() {
        LogCapture log;
        const QString home = QDir::homePath();
        std::optional<PlocateFileIndex> index;
        {
            const QTemporaryDir empty;
            const ScopedEnvironmentVariable path("PATH", QFile::encodeName(empty.path()));
            index.emplace();
            QVERIFY(index->findByName(u"report"_s, home, 10).isEmpty());
            QVERIFY(index->findByName(u"report"_s, home, 10).isEmpty());
        }
        QCOMPARE(log.lines(),
                 QStringList{u"orv: file search needs plocate, which is not installed"_s});

        // Installed later: found by the next request, without a restart.
        FakePlocate fake(u"paths"_s);
        fake.setOutput(nulList({home + u"/report"_s}));
        QCOMPARE(index->findByName(u"report"_s, home, 10), QStringList{home + u"/report"_s});
        QCOMPARE(log.lines(),
                 QStringList{u"orv: file search needs plocate, which is not installed"_s});
    }

    // A missing database gives nothing, and the index says why, so file
    // search can tell the user; so does a missing plocate.
    void aMissingDatabaseGivesNothing() {
        const PlocateFileIndex index(QDir::tempPath() + u"/no-such.db"_s);
        QVERIFY(index.findByName(u"report"_s, m_home, 10).isEmpty());
        QCOMPARE(index.availability(), FileIndex::Availability::noDatabase);
        QCOMPARE(PlocateFileIndex(m_database).availability(), FileIndex::Availability::ready);
        {
            // The default database may be missing; one LOCATE_PATH names will do.
            const ScopedEnvironmentVariable extra(
                "LOCATE_PATH", QFile::encodeName(u"/no/such.db:"_s + m_database));
            QCOMPARE(PlocateFileIndex().availability(), FileIndex::Availability::ready);
        }
        const QTemporaryDir empty;
        const ScopedEnvironmentVariable path("PATH", QFile::encodeName(empty.path()));
        QCOMPARE(PlocateFileIndex(m_database).availability(),
                 FileIndex::Availability::notInstalled);
    }

private:
    // The fake plocate first on PATH, answering in `mode`.
    class FakePlocate {
    public:
        explicit FakePlocate(const QString& mode)
            : m_path("PATH", QFile::encodeName(fixtureFolder()) + ":/usr/bin:/bin")
            , m_dirVariable("ORV_TEST_PLOCATE_DIR", QFile::encodeName(m_dir.path())) {
            write(u"mode"_s, mode.toUtf8() + '\n');
            write(u"output"_s, {});
        }
        void setOutput(const QByteArray& bytes) { write(u"output"_s, bytes); }
        QStringList arguments() const {
            QFile file(m_dir.filePath(u"arguments"_s));
            if (!file.open(QIODevice::ReadOnly))
                return {u"<not run>"_s};
            QStringList list = QString::fromUtf8(file.readAll()).split(QChar(0));
            list.removeLast(); // after the last NUL
            return list;
        }
        // Whether the process that ran is gone (and reaped).
        bool hasEnded() const {
            QFile file(m_dir.filePath(u"pid"_s));
            if (!file.open(QIODevice::ReadOnly))
                return false;
            const pid_t pid = file.readAll().toInt();
            return pid > 1 && ::kill(pid, 0) != 0;
        }

    private:
        void write(const QString& name, const QByteArray& bytes) {
            QFile file(m_dir.filePath(name));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                qFatal("cannot write the fake plocate's %s", qPrintable(name));
        }
        QTemporaryDir m_dir;
        ScopedEnvironmentVariable m_path;
        ScopedEnvironmentVariable m_dirVariable;
    };

    QString m_root;
    QString m_home;
    QString m_database;
};

ORV_TEST_MAIN(PlocateFileIndexTest)
#include "tst_PlocateFileIndex.moc"
