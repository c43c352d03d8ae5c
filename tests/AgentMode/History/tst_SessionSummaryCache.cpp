// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/History/SessionSummaryCache.h"
#include "AgentModeFixture.h"
#include "OrvTest.h"

#include <QFile>

#include <sys/stat.h>
#include <utime.h>

using namespace Qt::StringLiterals;
using Orv::JSONLSessionReader;
using Orv::SessionSummaryCache;
using Orv::Testing::launcherFolder;
using Orv::Testing::sessionID;
using Orv::Testing::writeTranscript;

namespace {

// A fixed moment in UTC, so the transcripts and their summaries do not depend on the day or the
// time zone of the run.
const QDateTime noon(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// The same path that writeTranscript() uses, so a test can remove or damage what it wrote.
QString pathOf(int number) {
    return JSONLSessionReader::transcriptPath(sessionID(number), launcherFolder());
}

// Sets the file's modification time to `seconds` since the epoch.
void setModified(const QString& path, qint64 seconds) {
    // Whole seconds for both access and modification, so two files given the same value cannot be
    // told apart by their time.
    const utimbuf times{time_t(seconds), time_t(seconds)};
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

} // namespace

// Holds the cache to one standard, a direct read of the same files by JSONLSessionReader, and then
// looks at what it keeps: when it must read again and when it must forget.
class SessionSummaryCacheTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // After each change to the files, the cache answers what a fresh read
    // answers.
    void followsTheFiles_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("unchanged") << u"none"_s;
        QTest::newRow("a turn appended") << u"append"_s;
        QTest::newRow("removed") << u"remove"_s;
        QTest::newRow("made unreadable") << u"garble"_s;
        QTest::newRow("written where none was") << u"create"_s;
    }
    void followsTheFiles() {
        QFETCH(QString, change);
        Orv::Testing::TestEnvironment environment;
        // The third id has no transcript at first, so that the "create" row has one to add.
        const QList<QUuid> ids{sessionID(1), sessionID(2), sessionID(3)};
        writeTranscript(sessionID(1), u"First"_s, noon);
        writeTranscript(sessionID(2), u"Second"_s, noon.addSecs(60), 2);

        SessionSummaryCache cache;
        const auto fresh = [&] {
            // Reads past the cache each time, which makes it the expected answer at that moment.
            return JSONLSessionReader::loadSessionSummaries(ids, launcherFolder());
        };
        QCOMPARE(cache.summaries(ids, launcherFolder()), fresh());
        // Makes sure the comparison above was not between two empty answers.
        QCOMPARE(fresh().size(), 2);

        if (change == u"append") {
            writeTranscript(sessionID(2), u"Second"_s, noon.addSecs(600), 3);
        } else if (change == u"remove") {
            QFile::remove(pathOf(1));
        } else if (change == u"garble") {
            // A line cut off in the middle of its JSON: the summary cached for this file no longer
            // holds.
            QVERIFY(Orv::Testing::writeFileBytes(pathOf(2), "{\"type\":\"us"));
        } else if (change == u"create") {
            writeTranscript(sessionID(3), u"Third"_s, noon.addSecs(120));
        }
        // The second request is the real test, as the cache now holds entries from before the
        // change.
        QCOMPARE(cache.summaries(ids, launcherFolder()), fresh());
        QVERIFY(cache.size() <= ids.size());
    }

    // A file replaced by one of the same size and time (another inode) is
    // read again.
    void sameSizeAndTimeElsewhere() {
        Orv::Testing::TestEnvironment environment;
        const QList<QUuid> ids{sessionID(1)};
        writeTranscript(sessionID(1), u"Before"_s, noon);
        // Pins the time, so that the replacement can be given exactly the same one.
        setModified(pathOf(1), 1'000'000);
        SessionSummaryCache cache;
        QCOMPARE(cache.summaries(ids, launcherFolder()).first().firstPrompt, u"Before"_s);

        // Written beside it first, so the new file has another inode.
        const QString staged = pathOf(1) + u".new"_s;
        QVERIFY(QFile::copy(pathOf(1), staged));
        // "Before" and "Behind" both have six letters, so the file's size stays the same.
        QByteArray bytes = Orv::Testing::readFileBytes(staged).replace("Before", "Behind");
        QVERIFY(Orv::Testing::writeFileBytes(staged, bytes));
        // Must come after the write, which sets a new time of its own.
        setModified(staged, 1'000'000);
        // Renaming puts the other file in place of the old one; writing into the old file would
        // have kept its inode.
        QVERIFY(::rename(QFile::encodeName(staged).constData(),
                         QFile::encodeName(pathOf(1)).constData()) == 0);
        QCOMPARE(cache.summaries(ids, launcherFolder()).first().firstPrompt, u"Behind"_s);
    }

    // Files no request names any more are forgotten once the cache is full.
    void staysBounded() {
        Orv::Testing::TestEnvironment environment;
        QList<QUuid> many;
        // Ten more than the minimum capacity, to show that one large request is still kept whole.
        for (int number = 1; number <= SessionSummaryCache::minimumCapacity + 10; ++number) {
            writeTranscript(sessionID(number), u"Prompt"_s, noon);
            many.append(sessionID(number));
        }
        SessionSummaryCache cache;
        QCOMPARE(cache.summaries(many, launcherFolder()).size(), many.size());
        QCOMPARE(cache.size(), many.size());
        QCOMPARE(cache.summaries({sessionID(1)}, launcherFolder()).size(), 1);
        // The small request finds the cache over its capacity, and the entries it does not name
        // are dropped, leaving just its own.
        QCOMPARE(cache.size(), 1);
    }
};

ORV_TEST_MAIN(SessionSummaryCacheTest)
#include "tst_SessionSummaryCache.moc"
