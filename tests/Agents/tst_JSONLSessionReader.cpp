// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentEventText.h"
#include "Agents/Sessions/JSONLSessionReader.h"
#include "OrvTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

using namespace Qt::StringLiterals;
using Orv::JSONLSessionReader;
using Orv::WorkspaceCWD;
using Orv::Testing::TestEnvironment;
using Summary = Orv::JSONLSessionReader::SessionSummary;

namespace {

// The letters in this id matter: the file name is its lower-case form, and other tests use an
// upper-case id to show the difference.
const QUuid session(u"6f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f0"_s);
// Later than the stamps in the transcripts below, so an event stamped with the read time cannot be
// confused with one stamped from its line.
const QDateTime readAt(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
// The folder need not exist; only its path is used, which becomes the project folder name
// "-work-orv".
const WorkspaceCWD projectCwd{QUrl::fromLocalFile(u"/work/orv"_s)};

// Transcript lines, small enough to read in a table.
QByteArray prompt(const char* text, const char* stamp) {
    // The text is pasted in without escaping, so it must already be valid inside a JSON string.
    return QByteArray(R"({"type":"user","timestamp":")") + stamp +
           R"(","message":{"role":"user","content":")" + text + R"("}})";
}

QByteArray blocks(const char* content, const char* stamp) {
    // Here the content is pasted in as JSON, not as a string, which lets a row pass an array of
    // blocks.
    return QByteArray(R"({"type":"user","timestamp":")") + stamp +
           R"(","message":{"role":"user","content":)" + content + "}}";
}

QByteArray reply(const char* text, const char* stamp) {
    // The text sits in a single text block, the array form of content that prompt() does not use.
    return QByteArray(R"({"type":"assistant","timestamp":")") + stamp +
           R"(","message":{"content":[{"type":"text","text":")" + text + R"("}]}})";
}

QByteArray meta(const char* text, const char* stamp) {
    // Like prompt(), but marked with "isMeta":true, which the reader is expected to skip.
    return QByteArray(R"({"isMeta":true,"type":"user","timestamp":")") + stamp +
           R"(","message":{"content":")" + text + R"("}})";
}

QByteArray lines(std::initializer_list<QByteArray> parts) {
    QByteArray joined;
    // The last line gets its line feed too; rows about a missing one build their bytes by hand.
    for (const QByteArray& part : parts)
        joined += part + '\n';
    return joined;
}

// Turns a summary into one string, so that a table cell can hold it and a mismatch shows all the
// fields at once. The id is left out and is compared separately where it matters.
QString describe(const std::optional<Summary>& summary) {
    if (!summary)
        return u"none"_s;
    return u"\""_s + summary->firstPrompt + u"\" "_s +
           summary->startedAt.toString(Qt::ISODateWithMs) + u" .. "_s +
           summary->lastEventAt.toString(Qt::ISODateWithMs) + u" turns "_s +
           QString::number(summary->turnCount);
}

// Writes `bytes` as the transcript of `id` in the project folder of `cwd`.
bool writeTranscript(const WorkspaceCWD& cwd, const QString& fileName, const QByteArray& bytes) {
    // The folder name comes from the reader itself, so the files land where the reader looks.
    // Whether that name is right is checked by projectFolderName() with spelled-out names.
    const QString folder =
        QDir::homePath() + u"/.claude/projects/"_s + JSONLSessionReader::projectFolderName(cwd);
    // Constructing the QFile opens nothing, so the folder can still be made first. The && chain
    // keeps that order and gives false at the first step that fails. WriteOnly empties an existing
    // file, so a second call replaces the transcript, and leaving the function closes it.
    QFile file(folder + u'/' + fileName);
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size();
}

QString fileNameOf(const QUuid& id) {
    // uuidText() writes upper-case letters, but the reader opens the lower-case name. Without
    // toLower() a read would miss the file.
    return Orv::Json::uuidText(id).toLower() + u".jsonl"_s;
}

} // namespace

// Checks the transcript reader against real files below the home folder. Small helpers build JSON
// lines and write them where the reader looks, and the tests then list, summarise, load and delete
// sessions. The summary and the events are read from the same bytes but follow different rules, so
// the main table states both for each transcript. Line splitting and text extraction, on which
// such reading rests, have tables of their own.
class JSONLSessionReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void transcripts_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("events");

        QTest::newRow("empty file") << QByteArray() << u"none"_s << QStringList();
        // Blank lines are no entries, so this file counts as empty.
        QTest::newRow("blank lines") << QByteArray("\n\n\n") << u"none"_s << QStringList();
        QTest::newRow("a prompt and a reply")
            << lines({prompt("Fix it", "2026-02-01T10:00:00.000Z"),
                      reply("Done", "2026-02-01T10:00:05.250Z")})
            << u"\"Fix it\" 2026-02-01T10:00:00.000Z .. 2026-02-01T10:00:05.250Z turns 1"_s
            << QStringList{u"user(Fix it)"_s, u"assistant(Done)"_s};
        // The meta lines lie an hour before and an hour after the prompt. If their stamps counted,
        // the range would run from 09:00 to 11:00 instead of staying at 10:00.
        QTest::newRow("meta lines ignored entirely")
            << lines({meta("<command>", "2026-02-01T09:00:00.000Z"),
                      prompt("Fix it", "2026-02-01T10:00:00.000Z"),
                      meta("<caveat>", "2026-02-01T11:00:00.000Z")})
            << u"\"Fix it\" 2026-02-01T10:00:00.000Z .. 2026-02-01T10:00:00.000Z turns 1"_s
            << QStringList{u"user(Fix it)"_s};
        // Only the JSON value true marks a meta line; the string "true" does not.
        QTest::newRow("isMeta false or of another type counts")
            << lines({QByteArray(R"({"isMeta":false,"type":"user","timestamp":)"
                                 R"("2026-02-01T10:00:00.000Z","message":{"content":"a"}})"),
                      QByteArray(R"({"isMeta":"true","type":"user","timestamp":)"
                                 R"("2026-02-01T10:00:01.000Z","message":{"content":"b"}})")})
            << u"\"a\" 2026-02-01T10:00:00.000Z .. 2026-02-01T10:00:01.000Z turns 2"_s
            << QStringList{u"user(a)"_s, u"user(b)"_s};
        // The prompt is neither trimmed nor treated as empty, so it is both a turn and the first
        // prompt.
        QTest::newRow("a prompt of spaces counts")
            << lines({prompt("   ", "2026-02-01T10:00:00.000Z"),
                      prompt("again", "2026-02-01T10:01:00.000Z")})
            << u"\"   \" 2026-02-01T10:00:00.000Z .. 2026-02-01T10:01:00.000Z turns 2"_s
            << QStringList{u"user(   )"_s, u"user(again)"_s};
        // The summary joins the text blocks into one prompt, while the events keep one entry per
        // block. The image between them leaves no mark in either.
        QTest::newRow("text blocks joined with a space")
            << lines({blocks(R"([{"type":"text","text":"alpha"},{"type":"image"},)"
                             R"({"type":"text","text":"beta"}])",
                             "2026-02-01T10:00:00.000Z")})
            << u"\"alpha beta\" 2026-02-01T10:00:00.000Z .. 2026-02-01T10:00:00.000Z turns 1"_s
            << QStringList{u"user(alpha)"_s, u"user(beta)"_s};
        // A summary needs a prompt, and a tool result is none, even though it stands on a user
        // line. The event is still loaded.
        QTest::newRow("user lines holding only tool results")
            << lines({blocks(R"([{"type":"tool_result","tool_use_id":"t1","content":"ok"}])",
                             "2026-02-01T10:00:00.000Z")})
            << u"none"_s << QStringList{u"toolResult(t1, ok)"_s};
        // The tool result leaves the turn count at 1, yet its stamp moves the end of the range to
        // 10:00:01.
        QTest::newRow("tool results do not count as turns")
            << lines({prompt("Read it", "2026-02-01T10:00:00.000Z"),
                      blocks(R"([{"type":"tool_result","tool_use_id":"t1","content":"ok"}])",
                             "2026-02-01T10:00:01.000Z")})
            << u"\"Read it\" 2026-02-01T10:00:00.000Z .. 2026-02-01T10:00:01.000Z turns 1"_s
            << QStringList{u"user(Read it)"_s, u"toolResult(t1, ok)"_s};
        // Stamps without milliseconds are not read. With no readable stamp there is no summary,
        // but the events do not depend on stamps and are all there.
        QTest::newRow("timestamps without a fraction")
            << lines({prompt("Fix it", "2026-02-01T10:00:00Z"),
                      reply("Done", "2026-02-01T10:00:05Z")})
            << u"none"_s << QStringList{u"user(Fix it)"_s, u"assistant(Done)"_s};
        // The first readable stamp serves as the start, even though it stands on the reply. With
        // its offset of one hour, 10:00:05 becomes 09:00:05 UTC, and as the only stamp it is the
        // end as well.
        QTest::newRow("only the later stamp readable")
            << lines({prompt("Fix it", "2026-02-01T10:00:00Z"),
                      reply("Done", "2026-02-01T10:00:05.000+01:00")})
            << u"\"Fix it\" 2026-02-01T09:00:05.000Z .. 2026-02-01T09:00:05.000Z turns 1"_s
            << QStringList{u"user(Fix it)"_s, u"assistant(Done)"_s};
        // Start and end are the first and last stamps in file order, not the earliest and latest,
        // so the end can lie before the start: 10:05 .. 10:03 here.
        QTest::newRow("timestamps out of time order")
            << lines({prompt("one", "2026-02-01T10:05:00.000Z"),
                      prompt("two", "2026-02-01T10:00:00.000Z"),
                      reply("three", "2026-02-01T10:03:00.000Z")})
            << u"\"one\" 2026-02-01T10:05:00.000Z .. 2026-02-01T10:03:00.000Z turns 2"_s
            << QStringList{u"user(one)"_s, u"user(two)"_s, u"assistant(three)"_s};
        // A transcript may end in the middle of being written, so the last line counts without its
        // line feed.
        QTest::newRow("no final line feed")
            << prompt("one", "2026-02-01T10:00:00.000Z") + '\n' +
                   reply("last", "2026-02-01T10:09:00.000Z")
            << u"\"one\" 2026-02-01T10:00:00.000Z .. 2026-02-01T10:09:00.000Z turns 1"_s
            << QStringList{u"user(one)"_s, u"assistant(last)"_s};
        // Splitting leaves the carriage return on the line; JSON allows it as white space after
        // the object.
        QTest::newRow("CR LF line ends")
            << prompt("one", "2026-02-01T10:00:00.000Z") + "\r\n" +
                   reply("two", "2026-02-01T10:09:00.000Z") + "\r\n"
            << u"\"one\" 2026-02-01T10:00:00.000Z .. 2026-02-01T10:09:00.000Z turns 1"_s
            << QStringList{u"user(one)"_s, u"assistant(two)"_s};
        // "[1,2]" is valid JSON but no object, so it is skipped like the broken lines. None of
        // them stops the lines after it from being read.
        QTest::newRow("malformed lines skipped one by one")
            << lines({QByteArray(R"({"type":"user","message":)"), QByteArray("[1,2]"),
                      prompt("kept", "2026-02-01T10:00:00.000Z"), QByteArray("not json")})
            << u"\"kept\" 2026-02-01T10:00:00.000Z .. 2026-02-01T10:00:00.000Z turns 1"_s
            << QStringList{u"user(kept)"_s};
        // The size is 2 to the power of 64, one more than an unsigned 64-bit integer holds, and
        // the note has half of a surrogate pair. A stricter parser may refuse such lines, which
        // would lose a turn here.
        QTest::newRow("lines only Qt's reader takes")
            << lines(
                   {QByteArray(R"({"type":"user","size":18446744073709551616,"timestamp":)"
                               R"("2026-02-01T10:00:00.000Z","message":{"content":"big"}})"),
                    QByteArray("{\"type\":\"user\",\"note\":\"\\ud800\",\"timestamp\":"
                               "\"2026-02-01T10:00:01.000Z\",\"message\":{\"content\":\"odd\"}}")})
            << u"\"big\" 2026-02-01T10:00:00.000Z .. 2026-02-01T10:00:01.000Z turns 2"_s
            << QStringList{u"user(big)"_s, u"user(odd)"_s};
        // If the first "type" counted, the line would be a reply and there would be no prompt to
        // summarise.
        QTest::newRow("a key given twice: the last counts")
            << lines({QByteArray(R"({"type":"assistant","type":"user","timestamp":)"
                                 R"("2026-02-01T10:00:00.000Z","message":{"content":"twice"}})")})
            << u"\"twice\" 2026-02-01T10:00:00.000Z .. 2026-02-01T10:00:00.000Z turns 1"_s
            << QStringList{u"user(twice)"_s};
        // One assistant line can give several events, here a text and a tool use. The summary line
        // gives none. The system and result lines have no stamp, so the range is set by the two
        // lines between them.
        QTest::newRow("every line kind")
            << lines({QByteArray(R"({"type":"system","subtype":"init","model":"haiku"})"),
                      prompt("go", "2026-02-01T10:00:00.000Z"),
                      QByteArray(R"({"type":"assistant","timestamp":"2026-02-01T10:00:01.000Z",)"
                                 R"("message":{"content":[{"type":"text","text":"ok"},)"
                                 R"({"type":"tool_use","id":"t1","name":"Read","input":{}}]}})"),
                      QByteArray(R"({"type":"summary","summary":"A title"})"),
                      QByteArray(R"({"type":"result","subtype":"success"})")})
            << u"\"go\" 2026-02-01T10:00:00.000Z .. 2026-02-01T10:00:01.000Z turns 1"_s
            << QStringList{u"init(<fresh>, haiku, [])"_s, u"user(go)"_s, u"assistant(ok)"_s,
                           u"toolUse(t1, Read, {})"_s, u"completion(success, -, -, -, -)"_s};
    }

    // Each transcript read from its file, as a summary and as events.
    void transcripts() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, summary);
        QFETCH(QStringList, events);
        TestEnvironment env;
        QVERIFY(writeTranscript(projectCwd, fileNameOf(session), bytes));

        // The two calls read the file independently, so a row can have events and no summary.
        const auto read = JSONLSessionReader::readSessionSummary(session, projectCwd);
        QCOMPARE(describe(read), summary);
        // A missing summary has no id to compare; describe() has already covered that case as
        // "none".
        if (read)
            QCOMPARE(read->id, session);
        const QList<Orv::AgentEvent> loaded =
            JSONLSessionReader::loadSessionEvents(session, projectCwd, readAt);
        QCOMPARE(Orv::Testing::describeEvents(loaded), events);
        // Events that carry a time get the one passed to the load, not the stamp of their line.
        // Kinds without a time are passed over.
        for (const Orv::AgentEvent& event : loaded) {
            if (const auto at = event.at())
                QCOMPARE(*at, readAt);
        }
    }

    // A transcript far larger than one read, with a line longer than one
    // read, summarised whole; then the same file cut short by another
    // program while it is being read: the read ends where the file now
    // ends, and the process lives.
    void aTranscriptCutShortWhileReadEndsTheScan() {
        TestEnvironment env;
        const QByteArray line = prompt("turn", "2026-02-01T10:00:00.000Z") + '\n';
        // 3 << 20 makes a text of 3 MiB, so this single line has to be put together from several
        // reads.
        const QByteArray longLine =
            prompt(QByteArray(3 << 20, 'x').constData(), "2026-02-01T10:00:01.000Z") + '\n';
        // Enough lines to fill 16 MiB. One line is 98 bytes with its line feed, so 16777216 / 98
        // gives 171196 turns.
        const qint64 turns = (16 << 20) / line.size();
        QByteArray bytes = lines({prompt("first", "2026-02-01T09:00:00.000Z")}) + longLine;
        bytes.reserve(bytes.size() + turns * line.size());
        for (qint64 i = 0; i < turns; ++i)
            bytes += line;
        QVERIFY(writeTranscript(projectCwd, fileNameOf(session), bytes));
        // The two added turns are the first prompt and the long line. The end is 10:00:00 although
        // the long line says 10:00:01, because the last line in the file decides.
        QCOMPARE(describe(JSONLSessionReader::readSessionSummary(session, projectCwd)),
                 u"\"first\" 2026-02-01T09:00:00.000Z .. 2026-02-01T10:00:00.000Z turns "_s +
                     QString::number(turns + 2));

        // The child cuts the file a moment after it is told to; a read that
        // ended before the cut proves nothing and is made again.
        const QString path = JSONLSessionReader::transcriptPath(session, projectCwd);
        bool cutWhileReading = false;
        for (int attempt = 0; attempt < 5 && !cutWhileReading; ++attempt) {
            // Each attempt needs the whole file again, as the one before has cut it to 4096 bytes.
            QVERIFY(writeTranscript(projectCwd, fileNameOf(session), bytes));
            QProcess cutter;
            // The path is passed as $0, so the shell does not parse it as part of the script. The
            // "read go" holds the child back until it is told to cut, which keeps its start-up
            // time out of the 20 ms.
            cutter.start(u"/bin/sh"_s,
                         {u"-c"_s, u"read go; sleep 0.02; truncate -s 4096 \"$0\""_s, path});
            QVERIFY(cutter.waitForStarted());
            cutter.write("go\n");
            // The word must have left this process before the read begins, as the reader runs no
            // event loop that is sure to send it.
            QVERIFY(cutter.waitForBytesWritten());
            const auto summary = JSONLSessionReader::readSessionSummary(session, projectCwd);
            // The cut comes at least 20 ms after the read began.
            cutWhileReading = QFileInfo(path).size() == 4096;
            // Waiting for the child also keeps a late cut from hitting the file written by the
            // next attempt.
            QVERIFY(cutter.waitForFinished());
            QCOMPARE(cutter.exitCode(), 0);
            // No summary at all is accepted too. If there is one, it must start with the first
            // prompt, which lies within the bytes that remain, and must have missed some turns.
            if (summary) {
                QCOMPARE(summary->firstPrompt, u"first"_s);
                QVERIFY(summary->turnCount < turns + 2);
            }
        }
        // If all five reads finished before the cut, the case was not exercised, and the test
        // fails rather than pass without proof.
        QVERIFY(cutWhileReading);
    }

    void projectFolderName_data() {
        QTest::addColumn<QUrl>("cwd");
        QTest::addColumn<QString>("folder");
        // Each slash becomes a hyphen, the leading one included.
        QTest::newRow("home") << QUrl::fromLocalFile(u"/Users/ann"_s) << u"-Users-ann"_s;
        // Dots are left alone; replacing them as well would point to a different folder.
        QTest::newRow("dot kept") << QUrl::fromLocalFile(u"/Users/ann/my.project"_s)
                                  << u"-Users-ann-my.project"_s;
        QTest::newRow("space kept")
            << QUrl::fromLocalFile(u"/home/ann/my project"_s) << u"-home-ann-my project"_s;
        // A slash at the end would otherwise leave a hyphen there and name a second folder for the
        // same place.
        QTest::newRow("trailing slash dropped")
            << QUrl::fromLocalFile(u"/home/ann/"_s) << u"-home-ann"_s;
        // A hyphen in the path looks the same as a replaced slash, so the folder name cannot be
        // turned back into a path.
        QTest::newRow("hyphen kept")
            << QUrl::fromLocalFile(u"/run/user/1000/orv/agent"_s) << u"-run-user-1000-orv-agent"_s;
    }

    // The same folder name lists, reads and deletes.
    void projectFolderName() {
        QFETCH(QUrl, cwd);
        QFETCH(QString, folder);
        TestEnvironment env;
        const WorkspaceCWD workspace{cwd};
        QCOMPARE(JSONLSessionReader::projectFolderName(workspace), folder);
        // The path is put together from the expected name, not from the reader's, so the reader is
        // measured against something independent.
        const QString path =
            QDir::homePath() + u"/.claude/projects/"_s + folder + u'/' + fileNameOf(session);
        QCOMPARE(JSONLSessionReader::transcriptPath(session, workspace), path);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lines({prompt("hi", "2026-02-01T10:00:00.000Z")}));
        // QFile buffers what is written. Without the close, the reader could find an empty file
        // and give no summary.
        file.close();

        QCOMPARE(JSONLSessionReader::listSessionIDs(workspace), QList<QUuid>{session});
        QVERIFY(JSONLSessionReader::readSessionSummary(session, workspace));
        QVERIFY(JSONLSessionReader::deleteSessionFile(session, workspace));
        QVERIFY(!QFile::exists(path));
        // Deleting the last session leaves the project folder in place.
        QVERIFY(QFileInfo(path).absoluteDir().exists());
    }

    // Only "<uuid>.jsonl" names are sessions; a missing folder lists none.
    void listSessionIDs() {
        TestEnvironment env;
        // This must come before the first write, which creates the folder.
        QCOMPARE(JSONLSessionReader::listSessionIDs(projectCwd), QList<QUuid>());
        const QUuid upper(u"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"_s);
        QVERIFY(writeTranscript(projectCwd, fileNameOf(session), "{}\n"));
        QVERIFY(writeTranscript(projectCwd, Orv::Json::uuidText(upper) + u".jsonl"_s, "{}\n"));
        // The names fail for different reasons: a wrong ending, an id that is too short or absent,
        // an ending in upper case, braces around the id, and something after ".jsonl". The
        // upper-case name uses a new id, so it could not hide behind one already listed.
        for (const QString& name : QStringList{u"notes.txt"_s, u"6f1e2d3c.jsonl"_s, u".jsonl"_s,
                                               fileNameOf(QUuid::createUuid()).toUpper(),
                                               u"{6f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f1}.jsonl"_s,
                                               fileNameOf(session) + u".bak"_s})
            QVERIFY(writeTranscript(projectCwd, name, "{}\n"));

        QList<QUuid> ids = JSONLSessionReader::listSessionIDs(projectCwd);
        // The order of the listing is not part of what is tested. Sorting by text puts the id
        // beginning with 0f before the one beginning with 6f, which matches the expected list.
        std::sort(ids.begin(), ids.end(),
                  [](const QUuid& a, const QUuid& b) { return a.toString() < b.toString(); });
        QCOMPARE(ids, (QList<QUuid>{upper, session}));
    }

    // A file named in upper case is listed, but read and deleted through the
    // lower-case name, which does not exist.
    void upperCaseFileName() {
        TestEnvironment env;
        const QUuid upper(u"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"_s);
        // Written without toLower(), unlike fileNameOf(), so the file keeps its upper-case
        // letters.
        const QString name = Orv::Json::uuidText(upper) + u".jsonl"_s;
        QVERIFY(
            writeTranscript(projectCwd, name, lines({prompt("hi", "2026-02-01T10:00:00.000Z")})));

        QCOMPARE(JSONLSessionReader::listSessionIDs(projectCwd), QList<QUuid>{upper});
        QCOMPARE(JSONLSessionReader::readSessionSummary(upper, projectCwd), std::nullopt);
        QVERIFY(JSONLSessionReader::loadSessionEvents(upper, projectCwd, readAt).isEmpty());
        // Deleting reports false when the file it looks for does not exist, and the check below
        // shows that the upper-case file was not touched.
        QVERIFY(!JSONLSessionReader::deleteSessionFile(upper, projectCwd));
        QVERIFY(QFile::exists(QDir::homePath() + u"/.claude/projects/-work-orv/"_s + name));
    }

    // Summaries follow the order of the ids asked for. Of the four ids, one has no file and one
    // has only a blank line; both are left out without a gap, so two results remain.
    void summariesInIdOrder() {
        TestEnvironment env;
        const QUuid first = QUuid::createUuid();
        const QUuid empty = QUuid::createUuid();
        const QUuid missing = QUuid::createUuid();
        QVERIFY(writeTranscript(projectCwd, fileNameOf(first),
                                lines({prompt("first", "2026-02-01T10:00:00.000Z")})));
        QVERIFY(writeTranscript(projectCwd, fileNameOf(session),
                                lines({prompt("second", "2026-02-01T09:00:00.000Z")})));
        QVERIFY(writeTranscript(projectCwd, fileNameOf(empty), "\n"));

        // "first" is written first but asked for last, so the result cannot simply follow the
        // order of writing.
        const QList<Summary> summaries =
            JSONLSessionReader::loadSessionSummaries({session, missing, empty, first}, projectCwd);
        QCOMPARE(summaries.size(), 2);
        QCOMPARE(summaries[0].id, session);
        QCOMPARE(summaries[0].firstPrompt, u"second"_s);
        QCOMPARE(summaries[1].id, first);
        QVERIFY(!JSONLSessionReader::deleteSessionFile(missing, projectCwd));
    }

    void splitLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::newRow("empty") << QByteArray() << QList<QByteArray>();
        // Empty lines are dropped, so the result is an empty list rather than two empty entries.
        QTest::newRow("only line feeds") << QByteArray("\n\n") << QList<QByteArray>();
        QTest::newRow("no final line feed") << QByteArray("a\nb") << QList<QByteArray>{"a", "b"};
        QTest::newRow("empty lines skipped")
            << QByteArray("\na\n\n\nb\n") << QList<QByteArray>{"a", "b"};
        // Only the line feed is removed. Removing the carriage return is left to whoever reads the
        // line.
        QTest::newRow("carriage return stays")
            << QByteArray("a\r\nb\r") << QList<QByteArray>{"a\r", "b\r"};
        QTest::newRow("lone carriage return is no line end")
            << QByteArray("a\rb\n") << QList<QByteArray>{"a\rb"};
        // Only lines of length zero are skipped, not those holding white space.
        QTest::newRow("a space is a line") << QByteArray(" \n") << QList<QByteArray>{" "};
    }

    void splitLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, lines);
        QList<QByteArray> split;
        // The lines are views into "bytes", which must outlive them. The test copies each one so
        // that whole lists can be compared.
        for (const QByteArrayView line : JSONLSessionReader::splitJSONLLines(bytes))
            split << line.toByteArray();
        QCOMPARE(split, lines);
    }

    void messageText_data() {
        QTest::addColumn<QJsonValue>("content");
        // The optional keeps two answers apart: an empty text, and content that has no text at
        // all.
        QTest::addColumn<std::optional<QString>>("text");
        // Builds one content block. Passing Undefined leaves the key out, while a default
        // QJsonValue is null and is inserted as null.
        const auto block = [](const QJsonValue& type, const QJsonValue& text) {
            QJsonObject object;
            if (!type.isUndefined())
                object.insert(u"type"_s, type);
            if (!text.isUndefined())
                object.insert(u"text"_s, text);
            return object;
        };
        // A plain string is returned as it stands, with the spaces around it.
        QTest::newRow("string") << QJsonValue(u" as is "_s) << std::optional(u" as is "_s);
        QTest::newRow("empty string") << QJsonValue(u""_s) << std::optional(u""_s);
        QTest::newRow("text blocks")
            << QJsonValue(QJsonArray{block(u"text"_s, u"alpha"_s), block(u"text"_s, u"beta"_s)})
            << std::optional(u"alpha beta"_s);
        // The first four blocks have a null type, another type, a number as text and null as text.
        // Only the last is a real text block; its text is empty, so the result is an empty string
        // and not "no text".
        QTest::newRow("skipped blocks")
            << QJsonValue(QJsonArray{block(QJsonValue(), u"untyped"_s),
                                     block(u"tool_result"_s, u"other"_s), block(u"text"_s, 3),
                                     block(u"text"_s, QJsonValue()), block(u"text"_s, u""_s)})
            << std::optional(u""_s);
        // With no usable text block the answer is "no text", which is what keeps image-only or
        // tool-only lines from counting as prompts.
        QTest::newRow("no text block")
            << QJsonValue(QJsonArray{block(u"image"_s, QJsonValue())}) << std::optional<QString>();
        QTest::newRow("empty array") << QJsonValue(QJsonArray()) << std::optional<QString>();
        // One element that is not an object rejects the whole array, including the good block
        // before it.
        QTest::newRow("a string among the blocks")
            << QJsonValue(QJsonArray{block(u"text"_s, u"a"_s), u"b"_s}) << std::optional<QString>();
        // A block is accepted only inside an array, not by itself.
        QTest::newRow("an object")
            << QJsonValue(block(u"text"_s, u"a"_s)) << std::optional<QString>();
        QTest::newRow("a number") << QJsonValue(1) << std::optional<QString>();
        QTest::newRow("null") << QJsonValue() << std::optional<QString>();
        // Undefined is what Qt gives for a missing key, so a message without content is covered
        // here.
        QTest::newRow("nothing") << QJsonValue(QJsonValue::Undefined) << std::optional<QString>();
    }

    void messageText() {
        QFETCH(QJsonValue, content);
        QFETCH(std::optional<QString>, text);
        QCOMPARE(JSONLSessionReader::messageText(content), text);
    }
};

ORV_TEST_MAIN(JSONLSessionReaderTest)
#include "tst_JSONLSessionReader.moc"
