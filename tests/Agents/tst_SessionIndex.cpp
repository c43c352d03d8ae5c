// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/SessionIndex.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "StoreFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using Orv::SessionIndex;
using Orv::Testing::finishTurnAndWrites;
using Orv::Testing::LogCapture;
using Orv::Testing::readFileBytes;
using Orv::Testing::StoreTestEnvironment;
using Orv::Testing::writeFileBytes;
using Entry = Orv::SessionIndex::Entry;

namespace {

// In sorted order these are keyB (0a), keyA (6f), keyC (c0), which is why the expected key lists
// below put keyB before keyA.
const QString keyA = u"6f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f0"_s;
const QString keyB = u"0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3"_s;
const QString keyC = u"c0ffee00-1234-4abc-9def-0123456789ab"_s;
// No fraction of a second, since the file keeps whole seconds only: entries with this date compare
// equal after being written and reread.
const QDateTime wholeSecond(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);

// entry("writer") has the ID "orv.agent.writer", the agent name "writer" and the display name
// "WRITER": three different strings, so members swapped on the way to the file or back would show.
Entry entry(const QString& name, const QDateTime& startedAt = wholeSecond) {
    return Entry{u"orv.agent."_s + name, name, name.toUpper(), startedAt};
}

// One member of an index file: the key and its entry's members as written.
QByteArray member(const QString& key, const QByteArray& members) {
    // The members go in unchecked, so a row can leave one out or give it the wrong type.
    return '"' + key.toUtf8() + "\":{" + members + '}';
}

// JSON written with single quotes, which are never part of the text here.
QByteArray json(const char* text) {
    return QByteArray(text).replace('\'', '"');
}

// The members of a valid entry, without braces or a trailing comma, so a row can append another
// one. `startedAt` is pasted in as text, which lets rows try dates the index refuses.
QByteArray fields(const char* name, const char* startedAt) {
    return json("'agentID':'orv.agent.") + name + json("','claudeAgentName':'") + name +
           json("','displayName':'N','startedAt':'") + startedAt + '"';
}

// Keeps the order given, so rows can write keyA before keyB and still expect the index to return
// them sorted.
QByteArray file(std::initializer_list<QByteArray> members) {
    QByteArrayList list(members);
    return '{' + list.join(',') + '}';
}

// mkpath() also succeeds if the folder is there already. The home path is looked up at the call,
// so the tests construct their StoreTestEnvironment first.
bool makeClaudeFolder() {
    return QDir().mkpath(QDir::homePath() + u"/.claude"_s);
}

// Gives session `key` a transcript in the tool's project folder `project`.
bool writeTranscript(const QString& key, const QString& project = u"-home-project"_s) {
    // The file is named after the key, and the project folder is created as needed, along with
    // ".claude" above it. One empty JSON object is content enough for these tests.
    const QString folder = QDir::homePath() + u"/.claude/projects/"_s + project;
    return QDir().mkpath(folder) && writeFileBytes(folder + u'/' + key + u".jsonl"_s, "{}\n");
}

// Sorted, so the order in which the index lists its sessions is not tested, and expected lists
// must be sorted too. sessionKey() gives the lower-case form, so an entry stored under an
// upper-case key appears here in lower case.
QStringList keysOf(const QList<SessionIndex::Session>& sessions) {
    QStringList keys;
    for (const SessionIndex::Session& session : sessions)
        keys << SessionIndex::sessionKey(session.id);
    keys.sort();
    return keys;
}

} // namespace

// Checks how the index reads its file at construction, changes in memory and writes itself back.
// Most tests prepare a ".claude" folder, and often a file in it, inside their own
// StoreTestEnvironment, then construct a SessionIndex, which reads the file. Changes reach the
// disk only after save() and a wait, either finishTurnAndWrites() or flushAllAndWait(), so the
// wait has to come before the file is looked at. A second index, usually called `reread`, then
// shows what a later run would find.
class SessionIndexTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Saved as at quit (no further event-loop turn), the file is the index's
    // own format, and reads back but for the fraction of a second.
    void roundTrip_data() {
        QTest::addColumn<QDateTime>("made");
        QTest::addColumn<QString>("written");

        QTest::newRow("milliseconds in UTC")
            << QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0, 750), Qt::UTC)
            << u"2026-03-01T10:00:00Z"_s;
        // 12:30:59.999 at +02:00 is 10:30:59.999 in UTC. The fraction is cut, not rounded, or the
        // text would say 10:31:00.
        QTest::newRow("an offset, just before a minute")
            << QDateTime(QDate(2026, 3, 1), QTime(12, 30, 59, 999), QTimeZone(2 * 3600))
            << u"2026-03-01T10:30:59Z"_s;
        // This instant is 500 ms before the epoch. Dividing -500 by 1000 towards zero would give
        // second 0, which is 1970; rounding down gives second -1, which is 23:59:59.
        QTest::newRow("before 1970, cut towards the past")
            << QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 500), Qt::UTC)
            << u"1969-12-31T23:59:59Z"_s;
    }
    void roundTrip() {
        QFETCH(QDateTime, made);
        QFETCH(QString, written);
        StoreTestEnvironment environment;
        QVERIFY(makeClaudeFolder());
        {
            SessionIndex index;
            index.setEntry(keyA, entry(u"reviewer"_s, made));
            index.setEntry(keyB, entry(u"writer"_s));
            index.save();
            // Forces the pending write out while the index still exists and without returning to
            // the event loop; finishTurnAndWrites() would hide a save that depends on another
            // turn.
            Orv::JsonFileStore::flushAllAndWait();
        }
        // The exact bytes matter: keyB comes first although it was set second, since entries are
        // sorted by key, members are in alphabetical order, and no line feed follows the last
        // brace.
        const QByteArray expected = "{\n"
                                    "  \"" +
                                    keyB.toUtf8() +
                                    "\" : {\n"
                                    "    \"agentID\" : \"orv.agent.writer\",\n"
                                    "    \"claudeAgentName\" : \"writer\",\n"
                                    "    \"displayName\" : \"WRITER\",\n"
                                    "    \"startedAt\" : \"2026-03-01T09:30:00Z\"\n"
                                    "  },\n"
                                    "  \"" +
                                    keyA.toUtf8() +
                                    "\" : {\n"
                                    "    \"agentID\" : \"orv.agent.reviewer\",\n"
                                    "    \"claudeAgentName\" : \"reviewer\",\n"
                                    "    \"displayName\" : \"REVIEWER\",\n"
                                    "    \"startedAt\" : \"" +
                                    written.toUtf8() +
                                    "\"\n"
                                    "  }\n"
                                    "}";
        QCOMPARE(readFileBytes(SessionIndex::defaultFilePath()), expected);

        const SessionIndex reread;
        // Built from `written`, not `made`: the fraction is lost for good, so the reread entry
        // equals the cut date and not the one that was set.
        const SessionIndex::Entries back{
            {keyA, entry(u"reviewer"_s, QDateTime::fromString(written, Qt::ISODate))},
            {keyB, entry(u"writer"_s)}};
        QCOMPARE(reread.entries(), back);
    }

    // However the saves fall into event-loop turns, the file ends with the
    // state of the last one.
    void lastSaveWins_data() {
        QTest::addColumn<bool>("turnBetween");
        QTest::newRow("two saves in one turn") << false;
        QTest::newRow("two saves in two turns") << true;
    }
    void lastSaveWins() {
        QFETCH(bool, turnBetween);
        StoreTestEnvironment environment;
        QVERIFY(makeClaudeFolder());
        SessionIndex index;
        index.setEntry(keyA, entry(u"reviewer"_s));
        index.save();
        // With a turn in between, the file already holds keyA and has to be replaced; without one,
        // the second save arrives while the first is still waiting to be written.
        if (turnBetween)
            finishTurnAndWrites();
        index.removeEntry(keyA);
        index.setEntry(keyB, entry(u"writer"_s));
        index.save();
        finishTurnAndWrites();

        const SessionIndex reread;
        // Compares the whole map, so a leftover keyA from the first save would fail as surely as a
        // missing keyB.
        QCOMPARE(reread.entries(), (SessionIndex::Entries{{keyB, entry(u"writer"_s)}}));
    }

    // What a file gives at creation, and what the next save makes of it:
    // entries that were read (of conversations with a transcript) are
    // written back, and a file that did not
    // decode is moved aside intact, with one line, before it is replaced.
    void load_data() {
        // `keys` are the entries as stored, `listed` the sessions made from them, which can be
        // fewer. `firstStartedAt` belongs to the first entry in key order, and an invalid date
        // means there is none to check.
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QDateTime>("firstStartedAt");
        QTest::addColumn<bool>("movedAside");

        const QByteArray good = fields("reviewer", "2026-03-01T10:00:00Z");
        const QDateTime ten(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
        const QString upperA = keyA.toUpper();

        // A null QByteArray, not just an empty one, tells load() to write no file at all.
        QTest::newRow("missing file")
            << QByteArray() << QStringList() << QStringList() << QDateTime() << false;
        QTest::newRow("not JSON") << QByteArray("{\"" + keyA.toUtf8() + "\":") << QStringList()
                                  << QStringList() << QDateTime() << true;
        // Valid JSON, but the top level has to be an object, so it counts as unreadable just like
        // broken text.
        QTest::newRow("an array") << QByteArray("[]") << QStringList() << QStringList()
                                  << QDateTime() << true;
        // keyB sorts first, so the date expected is its 11:00, although keyA is written first in
        // the file.
        QTest::newRow("two entries")
            << file({member(keyA, good), member(keyB, fields("writer", "2026-03-01T11:00:00Z"))})
            << QStringList{keyB, keyA} << QStringList{keyB, keyA}
            << QDateTime(QDate(2026, 3, 1), QTime(11, 0), Qt::UTC) << false;
        QTest::newRow("an empty object")
            << QByteArray("{}") << QStringList() << QStringList() << QDateTime() << false;
        // 12:00 at +02:00 is the same instant as 10:00 in UTC, and QDateTime compares instants.
        QTest::newRow("an offset date")
            << file({member(keyA, fields("reviewer", "2026-03-01T12:00:00+02:00"))})
            << QStringList{keyA} << QStringList{keyA} << ten << false;
        QTest::newRow("another member is dropped")
            << file({member(keyA, good + json(",'note':'kept by hand'"))}) << QStringList{keyA}
            << QStringList{keyA} << ten << false;
        // The entry is kept under its odd key, but with no session id to be made from it, it is
        // not listed.
        QTest::newRow("a key that is not a UUID")
            << file({member(keyA, good), member(u"scratch"_s, good)})
            << QStringList{keyA, u"scratch"_s} << QStringList{keyA} << ten << false;
        // The stored key keeps its case; only the listed session comes out in lower case.
        QTest::newRow("an upper-case key") << file({member(upperA, good)}) << QStringList{upperA}
                                           << QStringList{keyA} << ten << false;
        // One entry that does not decode spoils the whole file: the good keyA is not taken either,
        // and the file is moved aside. The same holds for the next rows up to the dates out of
        // range.
        QTest::newRow("an entry lacking a member")
            << file({member(keyA, good), member(keyB, json("'agentID':'a','claudeAgentName':'a',"
                                                           "'startedAt':'2026-03-01T10:00:00Z'"))})
            << QStringList() << QStringList() << QDateTime() << true;
        QTest::newRow("a member of another type")
            << file({member(keyA, good),
                     member(keyB, json("'agentID':'a','claudeAgentName':'a','displayName':7,"
                                       "'startedAt':'2026-03-01T10:00:00Z'"))})
            << QStringList() << QStringList() << QDateTime() << true;
        QTest::newRow("a null member")
            << file({member(keyA, good),
                     member(keyB, json("'agentID':'a','claudeAgentName':'a','displayName':null,"
                                       "'startedAt':'2026-03-01T10:00:00Z'"))})
            << QStringList() << QStringList() << QDateTime() << true;
        // Put together by hand, because member() would wrap the value in braces.
        QTest::newRow("an entry that is not an object")
            << file({member(keyA, good), QByteArray('"' + keyB.toUtf8() + "\":\"x\"")})
            << QStringList() << QStringList() << QDateTime() << true;
        // Stricter than setEntry(), which accepts a fraction and has it cut when written: in a
        // file, a fraction makes the date undecodable.
        QTest::newRow("a fractional date")
            << file({member(keyA, good), member(keyB, fields("w", "2026-03-01T10:00:00.5Z"))})
            << QStringList() << QStringList() << QDateTime() << true;
        QTest::newRow("a date without a zone")
            << file({member(keyA, good), member(keyB, fields("w", "2026-03-01T10:00:00"))})
            << QStringList() << QStringList() << QDateTime() << true;
        // Years past 9999 or before 1 have no form of their own to write
        // back: only that entry is refused.
        QTest::newRow("a date past year 9999 in UTC")
            << file({member(keyA, good), member(keyB, fields("w", "9999-12-31T23:30:00-01:00"))})
            << QStringList{keyA} << QStringList{keyA} << ten << false;
        // 00:30 at +01:00 is 23:30 UTC on the day before year 1 begins.
        QTest::newRow("a date before year 1 in UTC")
            << file({member(keyA, good), member(keyB, fields("w", "0001-01-01T00:30:00+01:00"))})
            << QStringList{keyA} << QStringList{keyA} << ten << false;
        // The upper bound itself is accepted; one second more would be refused as in the row on
        // year 9999 above.
        QTest::newRow("the last instant of year 9999")
            << file({member(keyA, fields("w", "9999-12-31T23:59:59Z"))}) << QStringList{keyA}
            << QStringList{keyA} << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC)
            << false;
        QTest::newRow("a date as seconds")
            << file({member(keyA, good),
                     member(keyB, json("'agentID':'a','claudeAgentName':'a','displayName':'a',"
                                       "'startedAt':794053200"))})
            << QStringList() << QStringList() << QDateTime() << true;
    }
    void load() {
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, listed);
        QFETCH(QDateTime, firstStartedAt);
        QFETCH(bool, movedAside);
        StoreTestEnvironment environment;
        QVERIFY(makeClaudeFolder());
        // Both stored conversations need a transcript, or the save below would drop them as
        // leftovers of an earlier run. Two project folders show that the search is not tied to
        // one.
        QVERIFY(writeTranscript(keyA));
        QVERIFY(writeTranscript(keyB, u"-home-other"_s));
        const QString path = SessionIndex::defaultFilePath();
        // isNull(), not isEmpty(): only the "missing file" row is null.
        if (!contents.isNull())
            QVERIFY(writeFileBytes(path, contents));

        // Has to exist before the index, so that a line logged while the file is read is captured.
        LogCapture log;
        SessionIndex index;
        QCOMPARE(index.entries().keys(), keys);
        QCOMPARE(keysOf(index.allSessions()), listed);
        // Rows without a valid date expect no entries, and first() must not be called on an empty
        // map.
        if (firstStartedAt.isValid())
            QCOMPARE(index.entries().first().startedAt, firstStartedAt);

        // A change makes the save worth writing. Where the file was refused the index started
        // empty, so its replacement holds keyC alone.
        index.setEntry(keyC, entry(u"planner"_s));
        index.save();
        finishTurnAndWrites();
        const SessionIndex reread;
        QCOMPARE(reread.entries(), index.entries());
        // The unknown member is ignored on reading and not carried over, so a save loses it.
        QVERIFY(!readFileBytes(path).contains("note"));

        const QString aside = path + u".unreadable"_s;
        // The copy aside must match byte for byte. The log is compared in full, so the later save
        // and the second index may not add a line of their own.
        if (movedAside) {
            QCOMPARE(readFileBytes(aside), contents);
            QCOMPARE(log.lines(),
                     QStringList{u"orv: could not read %1; moved it to %2"_s.arg(path, aside)});
        } else {
            QVERIFY(!QFileInfo::exists(aside));
            QCOMPARE(log.lines(), QStringList());
        }
    }

    // Entries of earlier runs whose conversation never got a transcript (in
    // any project folder) go with the first change of a run; this run's
    // entries stay, transcript or not, and so do keys that are no session id.
    void entriesWithoutTranscriptGo() {
        StoreTestEnvironment environment;
        QVERIFY(makeClaudeFolder());
        // Only keyA gets a transcript; keyB and "notes" have none, and neither does keyC, which is
        // added later.
        QVERIFY(writeTranscript(keyA, u"-home-other"_s));
        QVERIFY(writeFileBytes(SessionIndex::defaultFilePath(),
                               file({member(keyA, fields("reviewer", "2026-03-01T10:00:00Z")),
                                     member(keyB, fields("reviewer", "2026-03-01T10:00:00Z")),
                                     member(u"notes"_s, fields("w", "2026-03-01T10:00:00Z"))})));
        SessionIndex index;
        // Reading alone drops nothing: keyB is still there until something changes.
        QCOMPARE(index.entries().keys(), (QStringList{keyB, keyA, u"notes"_s}));

        index.setEntry(keyC, entry(u"planner"_s));
        index.save();
        // Checked before any write has finished, so the clean-up shows in memory by the time
        // save() returns. keyB is gone, keyC stays as an entry of this run, and "notes" stays
        // because it is no session id.
        QCOMPARE(index.entries().keys(), (QStringList{keyA, keyC, u"notes"_s}));
        // Removing a key that is not there does no harm to the other entries.
        index.removeEntry(u"other"_s);
        // keyB comes back as an entry of this run. Without a transcript it would be lost again if
        // a second save repeated the clean-up on everything.
        index.setEntry(keyB, entry(u"writer"_s));
        index.save();
        finishTurnAndWrites();
        const SessionIndex reread;
        QCOMPARE(reread.entries().keys(), (QStringList{keyB, keyA, keyC, u"notes"_s}));
    }

    // Matching is exact, case included; keys that are no UUID are never
    // listed, upper-case ones are.
    void sessionsForAgent_data() {
        QTest::addColumn<QString>("agentID");
        QTest::addColumn<QStringList>("keys");

        QTest::newRow("two entries of one agent")
            << u"orv.agent.reviewer"_s << QStringList{keyB, keyA};
        QTest::newRow("one entry") << u"orv.agent.writer"_s << QStringList{keyC};
        // Differs from the stored ID only in its capital R, and must find nothing.
        QTest::newRow("another case") << u"orv.agent.Reviewer"_s << QStringList();
        QTest::newRow("no such agent") << u"orv.agent.planner"_s << QStringList();
    }
    void sessionsForAgent() {
        QFETCH(QString, agentID);
        QFETCH(QStringList, keys);
        StoreTestEnvironment environment;
        QVERIFY(makeClaudeFolder());
        // Three entries share the reviewer's ID, but only two are expected: "notes" is no UUID,
        // while the upper-case keyB is listed and compared in lower case. No transcripts are
        // written, so listing does not depend on them.
        QVERIFY(
            writeFileBytes(SessionIndex::defaultFilePath(),
                           file({member(keyA, fields("reviewer", "2026-03-01T10:00:00Z")),
                                 member(keyB.toUpper(), fields("reviewer", "2026-03-01T10:00:00Z")),
                                 member(u"notes"_s, fields("reviewer", "2026-03-01T10:00:00Z")),
                                 member(keyC, fields("writer", "2026-03-01T10:00:00Z"))})));

        const SessionIndex index;
        QCOMPARE(keysOf(index.sessions(agentID)), keys);
    }

    // "~/.claude" belongs to the claude tool: without it the save fails
    // without a word, and the index stays right in memory.
    void noClaudeFolder() {
        // makeClaudeFolder() is left out on purpose here; every other test calls it first.
        StoreTestEnvironment environment;
        LogCapture log;
        SessionIndex index;
        index.setEntry(keyA, entry(u"reviewer"_s));
        index.save();
        finishTurnAndWrites();
        // Runs the forced write as well as the normal one, since neither may create the folder or
        // log a line.
        Orv::JsonFileStore::flushAllAndWait();

        QVERIFY(!QFileInfo::exists(QDir::homePath() + u"/.claude"_s));
        // The failed write must not undo the change: the entry remains usable for the rest of the
        // run.
        QCOMPARE(index.entries().keys(), QStringList{keyA});
        QCOMPARE(log.lines(), QStringList());
    }
};

ORV_TEST_MAIN(SessionIndexTest)
#include "tst_SessionIndex.moc"
