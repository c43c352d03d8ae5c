// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/UsageCodec.h"
#include "Core/Search/UsageFileEncoder.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Storage/Json.h"
#include "Core/Storage/StoreFolder.h"
#include "Core/Storage/StorePersistenceQueue.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"
#include "StoreFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

using Orv::Testing::finishTurnAndWrites;
using Orv::Testing::readFileBytes;
using Orv::Testing::runPostedEvents;
using Orv::Testing::writeFileBytes;

namespace {

// Tests how usage records are counted, encoded, saved and read back, from the recorder down to the
// codec and the incremental encoder. Recorder tests work on the real usage file: they change or
// preload it, finish the turn and the writes, and then compare bytes or build a second recorder.
// Codec and encoder tests take the plain encoding of a whole value as the measure, and the faster
// ways of writing and reading must agree with it. Time comes from a fake clock, so expected times
// are exact.
QString usagePath() {
    return Orv::StoreFolder::filePath(u"usage.json");
}

} // namespace

class UsageRecorderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every data row too, so each starts without a usage file unless it writes one.
    void init() { m_environment = std::make_unique<Orv::Testing::StoreTestEnvironment>(); }
    void cleanup() { m_environment.reset(); }

    void recordUsage_writesOneCompactSortedLine() {
        Orv::FakeClock clock; // 2026-01-01T09:00:00Z = 788950800 s after 2001
        // A quarter of a second is exact in binary and shows that fractions of a second reach the
        // file, as .25.
        clock.advance(250ms);
        Orv::UsageRecorder recorder(clock);
        QCOMPARE(recorder.filePath(), usagePath());
        QSignalSpy changes(&recorder, &Orv::UsageRecorder::statsChanged);
        recorder.recordUsage(QStringLiteral("orv.zeta"));
        recorder.recordUsage(QStringLiteral("orv.apps.safari"));
        // The signal comes with each use, before the turn ends and before anything is written.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(recorder.stats().value(QStringLiteral("orv.zeta")),
                 (Orv::UsageRecord{1, clock.now()}));

        finishTurnAndWrites();
        // Keys are sorted, so orv.apps.safari comes first although it was used second. Times are
        // seconds since the start of 2001.
        QCOMPARE(readFileBytes(usagePath()),
                 QByteArray(R"({"orv.apps.safari":{"count":1,"lastUsed":788950800.25},)"
                            R"("orv.zeta":{"count":1,"lastUsed":788950800.25}})"));
    }

    void recordUsage_ignoresTheEmptyKey() {
        Orv::FakeClock clock;
        Orv::UsageRecorder recorder(clock);
        QSignalSpy changes(&recorder, &Orv::UsageRecorder::statsChanged);
        recorder.recordUsage(QString());
        // Checked before the turn ends, while a write that had been asked for would still be
        // pending.
        QVERIFY(!recorder.pendingWrite());
        finishTurnAndWrites();
        QVERIFY(recorder.stats().isEmpty());
        QVERIFY(changes.isEmpty());
        QVERIFY(!QFile::exists(usagePath()));
    }

    void recordUsage_inSeparateTurnsCountsAndKeepsTheLatestTime() {
        Orv::FakeClock clock;
        const QString key = QStringLiteral("orv.calculator");
        {
            Orv::UsageRecorder recorder(clock);
            recorder.recordUsage(key);
            // Finishing the first write here makes the second use a save of its own, over a file
            // that already holds the key.
            finishTurnAndWrites();
            clock.advance(90s);
            recorder.recordUsage(key);
            QCOMPARE(recorder.stats().value(key), (Orv::UsageRecord{2, clock.now()}));
            finishTurnAndWrites();
        }
        Orv::UsageRecorder reread(clock);
        // The restarted recorder must give count 2 and the later time, 90 seconds after the first
        // use.
        QCOMPARE(reread.stats().value(key), (Orv::UsageRecord{2, clock.now()}));
    }

    // A save encodes only the records that changed, into the members kept
    // from the saves before: the file holds exactly what the whole value
    // written afresh gives, after each turn and after writes that waited
    // and were merged.
    void saves_writeWhatTheWholeValueGives() {
        Orv::FakeClock clock;
        QVERIFY(writeFileBytes(
            usagePath(), *Orv::UsageCodec::write({{u"orv.m"_s, {3, clock.now().addDays(-2)}},
                                                  {u"orv.apps.b"_s, {1, clock.now().addDays(-1)}}},
                                                 Orv::Json::Format::Compact)));
        Orv::UsageRecorder recorder(clock);
        // Makes sure the prepared file was really read; the comparisons below would also pass from
        // an empty start.
        QCOMPARE(recorder.stats().size(), 2);
        // Encodes the recorder's present value afresh at each call, so the same check serves after
        // every turn.
        const auto fileHoldsTheValue = [&recorder] {
            return readFileBytes(usagePath()) ==
                   *Orv::UsageCodec::write(recorder.stats(), Orv::Json::Format::Compact);
        };
        // The turns change a record already there, add keys before, between and after the others,
        // add keys that share a prefix, and add keys that need escapes. In the last turn U+1F600
        // sorts before U+FFFD by UTF-16 units (D83D against FFFD) but after it by UTF-8 bytes (F0
        // against EF), so a mix of the two orders would show.
        const QList<QStringList> turns{
            {u"orv.m"_s},
            {u"orv.a"_s, u"orv.z"_s, u"orv.m"_s},
            {u"orv.apps.b"_s, u"orv.apps.b2"_s, u"orv.apps."_s},
            {u"orv.\\\"quoted\u0001\\u0001"_s + QChar(0x7), u"orv.caf\u00e9"_s},
            {u"orv.\U0001F600"_s, u"orv.\uFFFD"_s, QStringView(u"orv.\xD800").toString(),
             u"orv.m"_s}};
        for (const QStringList& keys : turns) {
            clock.advance(1500ms);
            for (const QString& key : keys)
                recorder.recordUsage(key);
            finishTurnAndWrites();
            QVERIFY2(fileHoldsTheValue(), qPrintable(keys.join(u' ')));
        }
        // Writes held back: each turn's replaces the one still waiting.
        Orv::StorePersistenceQueue::shared().setHeldForTesting(true);
        // The first key sorts before all the others and orv.zz after them; orv.m and orv.a are
        // there already. Changes from all four turns must be in the one write that is left.
        for (const QString& key : {u"orv.0"_s, u"orv.m"_s, u"orv.zz"_s, u"orv.a"_s}) {
            clock.advance(1s);
            recorder.recordUsage(key);
            // Only the posted events are run, because waiting for a held writer would not end.
            runPostedEvents();
        }
        Orv::StorePersistenceQueue::shared().setHeldForTesting(false);
        finishTurnAndWrites();
        QVERIFY(fileHoldsTheValue());
        // A fresh recorder must also read the merged file back to the same records.
        QCOMPARE(Orv::UsageRecorder(clock).stats(), recorder.stats());
    }

    // A write takes the changes of its own value and those before it; a
    // change made after its value was taken waits for the next write.
    void encoder_writesEachValueAsItWas() {
        const QDateTime at(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
        // The three values build on one another: the second adds b, and the third raises a to 2
        // and adds d.
        const Orv::UsageCodec::Stats first{{u"a"_s, {1, at}}, {u"c"_s, {1, at}}};
        Orv::UsageCodec::Stats second = first;
        second[u"b"_s] = {1, at.addSecs(1)};
        Orv::UsageCodec::Stats third = second;
        third[u"a"_s] = {2, at.addSecs(2)};
        third[u"d"_s] = {1, at.addSecs(2)};
        const auto compact = [](const Orv::UsageCodec::Stats& stats) {
            return Orv::UsageCodec::write(stats, Orv::Json::Format::Compact);
        };

        Orv::UsageFileEncoder encoder;
        // The first write has no marks to go by, so it must encode the whole value.
        QCOMPARE(encoder.write(first, 0, Orv::Json::Format::Compact), compact(first));
        // All marks are made before the second value is written. That write must take b alone and
        // still show a with count 1 and no d, although both are already marked for generation 2.
        encoder.markChanged(u"b"_s, 1);
        encoder.markChanged(u"a"_s, 2);
        encoder.markChanged(u"d"_s, 2);
        QCOMPARE(encoder.write(second, 1, Orv::Json::Format::Compact), compact(second));
        QCOMPARE(encoder.write(third, 2, Orv::Json::Format::Compact), compact(third));
        // The same generation in the other format, and then in the first one again: what the
        // encoder keeps must not carry over from one format into the other.
        QCOMPARE(encoder.write(third, 2, Orv::Json::Format::Pretty),
                 Orv::UsageCodec::write(third, Orv::Json::Format::Pretty));
        QCOMPARE(encoder.write(third, 2, Orv::Json::Format::Compact), compact(third));
    }

    // Keys marked again before a write takes its value: each write is the
    // whole encoding of the value it is given, whichever later changes are
    // marked already. A change reads "generation:key=count", count 0 for a
    // key taken away; all are marked before the first write.
    void encoder_writesTheValueItIsGiven_data() {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QList<int>>("writes"); // generations, in order
        // The base value holds a and c, each with count 1. The write at generation 1 must give a
        // count 2, although a later change to 3 is already marked.
        QTest::newRow("a key used again before its write")
            << QStringList{u"1:a=2"_s, u"2:a=3"_s} << QList<int>{1, 2};
        // Here b is not in the base, so the first write inserts it and the second replaces it.
        QTest::newRow("a new key used again before its write")
            << QStringList{u"1:b=1"_s, u"2:b=2"_s} << QList<int>{1, 2};
        // Generation 1 must leave only c. At generation 2 the count of a is 1 as in the base, but
        // its time is two seconds later, so bringing back the old bytes would fail.
        QTest::newRow("a key taken away and used again")
            << QStringList{u"1:a=0"_s, u"2:a=1"_s} << QList<int>{1, 2};
        QTest::newRow("used in turns one and three, written at each")
            << QStringList{u"1:a=2"_s, u"2:b=1"_s, u"3:a=3"_s} << QList<int>{1, 2, 3};
        // Generation 1 gets no write of its own, so the write at 2 must take in its change to a
        // while the change of generation 3 still waits.
        QTest::newRow("used in turns one and three, written at two and three")
            << QStringList{u"1:a=2"_s, u"2:b=1"_s, u"3:a=3"_s} << QList<int>{2, 3};
        // Only one write follows, so it must cover both generations, and the two changes to a
        // count as one.
        QTest::newRow("turns merged into the last write")
            << QStringList{u"1:a=2"_s, u"2:a=3"_s, u"2:b=1"_s} << QList<int>{2};
    }

    void encoder_writesTheValueItIsGiven() {
        QFETCH(QStringList, changes);
        QFETCH(QList<int>, writes);
        const QDateTime at(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
        const Orv::UsageCodec::Stats base{{u"a"_s, {1, at}}, {u"c"_s, {1, at}}};
        struct Change {
            quint64 generation;
            QString key;
            qint64 count;
        };
        QList<Change> parsed;
        for (const QString& change : changes) {
            // Turns "1:a=2" into 1, a and 2. A key in these rows must therefore contain neither a
            // colon nor an equals sign.
            const QStringList parts = change.split(QRegularExpression(u"[:=]"_s));
            // Guards the indexing below against a row that is written wrongly.
            QCOMPARE(parts.size(), 3);
            parsed.append({parts[0].toULongLong(), parts[1], parts[2].toLongLong()});
        }
        // Replays the changes up to a generation over the base, in list order, so rows must list
        // them from oldest to newest. For 1:a=2, 2:b=1 and 3:a=3, generation 2 gives a=2, b=1 and
        // c=1. The time also moves on by one second per generation, so records of different
        // generations differ even when their counts agree.
        const auto valueAt = [&](quint64 generation) {
            Orv::UsageCodec::Stats value = base;
            for (const Change& change : std::as_const(parsed)) {
                if (change.generation > generation)
                    continue;
                // Count 0 stands for a removal in these rows only; elsewhere a record may really
                // have count 0.
                if (change.count == 0)
                    value.remove(change.key);
                else
                    value[change.key] = {change.count, at.addSecs(qint64(change.generation))};
            }
            return value;
        };
        const auto compact = [](const Orv::UsageCodec::Stats& stats) {
            return Orv::UsageCodec::write(stats, Orv::Json::Format::Compact);
        };

        Orv::UsageFileEncoder encoder;
        // Gives the encoder the base to build on; the marks that follow describe changes to it.
        QCOMPARE(encoder.write(base, 0, Orv::Json::Format::Compact), compact(base));
        // A mark names a key and a generation but no count, so the encoder has to take the record
        // from the value passed to the write.
        for (const Change& change : std::as_const(parsed))
            encoder.markChanged(change.key, change.generation);
        for (const int generation : writes) {
            const Orv::UsageCodec::Stats value = valueAt(quint64(generation));
            QCOMPARE(encoder.write(value, quint64(generation), Orv::Json::Format::Compact),
                     compact(value));
        }
    }

    // The file is written record by record without building JSON objects;
    // the bytes are those of the records' JSON form written whole.
    void write_matchesTheRecordsJsonForm() {
        // The zero point of the stored times; earlier moments become negative seconds.
        const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        // The records cover text beyond ASCII, a slash, quotes, a backslash, a line break and a
        // lone surrogate in keys, a count of 2^53 + 1, a count of 0, and times on both sides of
        // the reference with fractions down to a millisecond.
        Orv::UsageCodec::Stats stats{
            {QStringLiteral("orv.apps.firefox"), {1, reference.addSecs(788950800)}},
            {QStringLiteral("orv.files./home/ana/Música/\"quoted\"\\\n"),
             {40, reference.addMSecs(788950800250)}},
            {QStringLiteral("orv.alias.\U0001F680"), {9007199254740993, reference.addMSecs(-1500)}},
            {QStringLiteral("B"), {0, reference.addMSecs(-4499999999999900)}},
            {QString(QChar(0xD800)), {3, reference.addMSecs(1)}},
        };
        for (const Orv::Json::Format format :
             {Orv::Json::Format::Compact, Orv::Json::Format::Pretty}) {
            const std::optional<QByteArray> written = Orv::UsageCodec::write(stats, format);
            QVERIFY(written);
            // The expected bytes take the long way, through a JSON value for each record and the
            // general encoder.
            QCOMPARE(*written, *Orv::Json::encode(
                                   Orv::Json::fromMap(
                                       stats, [](const Orv::UsageRecord& r) { return r.toJson(); }),
                                   format));
            // Reading back through the parser shows that nothing was lost, the count past 2^53
            // included.
            QCOMPARE(Orv::UsageCodec::decode(*Orv::Json::parse(*written)), stats);
        }
        // Escaped keys aside, the compact form reads back without the parser.
        stats.remove(QStringLiteral("orv.files./home/ana/Música/\"quoted\"\\\n"));
        // A lone surrogate is written as an escape, and the direct reader leaves keys with escapes
        // to the parser.
        stats.remove(QString(QChar(0xD800)));
        QCOMPARE(Orv::UsageCodec::read(*Orv::UsageCodec::write(stats, Orv::Json::Format::Compact)),
                 stats);
    }

    // The file is read straight from its bytes when it has the writer's
    // compact form; anything else goes to the parser. Either way the records
    // are those the parser and `decode` give, and an unreadable file stays
    // unreadable.
    void read_readsWhatDecodeReads_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("direct"); // read without the parser
        // Builds a file of one record in the writer's form: a, 1 and 0.1 give
        // {"a":{"count":1,"lastUsed":0.1}}. The parts are put in as they are, so a row can also
        // pass something that is not valid JSON.
        const auto record = [](const QByteArray& key, const QByteArray& count,
                               const QByteArray& lastUsed) -> QByteArray {
            return "{\"" + key + "\":{\"count\":" + count + ",\"lastUsed\":" + lastUsed + "}}";
        };
        QTest::newRow("empty") << QByteArray("{}") << true;
        QTest::newRow("two records")
            << QByteArray(R"({"a":{"count":3,"lastUsed":10.5},"b":{"count":1,"lastUsed":-2}})")
            << true;
        QTest::newRow("accents and emoji")
            << record("orv.files./M\xc3\xbasica/\xf0\x9f\x9a\x80", "7", "1") << true;
        // U+FFFE is a noncharacter, but its three bytes are valid UTF-8, so it needs no parser.
        QTest::newRow("noncharacter") << record("\xef\xbf\xbe", "1", "1") << true;
        // Eighteen digits always fit in a qint64, so no overflow check is needed up to here. The
        // 19-digit row below goes to the parser even though its value would fit.
        QTest::newRow("largest count") << record("a", "999999999999999999", "1") << true;
        QTest::newRow("zero count") << record("a", "0", "0") << true;
        // Different spellings of a number, such as a negative zero and exponents in either letter
        // case, and times close to the far ends of the accepted range.
        for (const QByteArray& seconds :
             {QByteArray("-0"), QByteArray("0.1"), QByteArray("1e+12"), QByteArray("2.5E-3"),
              QByteArray("788950800.25"), QByteArray("9007199254.740993"),
              QByteArray("-4499999999999.9"), QByteArray("8999999999999.999")})
            QTest::addRow("lastUsed %s", seconds.constData()) << record("a", "1", seconds) << true;
        // Handed to the parser.
        QTest::newRow("spaces") << QByteArray(R"({"a": {"count": 3, "lastUsed": 10}})") << false;
        // A single byte after the closing brace is enough to leave the direct path.
        QTest::newRow("trailing newline") << QByteArray("{}\n") << false;
        QTest::newRow("members swapped")
            << QByteArray(R"({"a":{"lastUsed":10,"count":3}})") << false;
        QTest::newRow("extra member")
            << QByteArray(R"({"a":{"count":3,"lastUsed":10,"decay":0.5}})") << false;
        // The direct reader does not settle which of the two records counts; it leaves that to the
        // parser.
        QTest::newRow("a key twice")
            << QByteArray(R"({"a":{"count":1,"lastUsed":1},"a":{"count":2,"lastUsed":2}})")
            << false;
        // The raw literal keeps the backslashes, so the file holds real JSON escapes.
        QTest::newRow("escaped key") << record(R"(say \"hi\"\n)", "1", "1") << false;
        QTest::newRow("escaped letter") << record(R"(\u0041)", "1", "1") << false;
        QTest::newRow("negative count") << record("a", "-1", "1") << false;
        QTest::newRow("19-digit count") << record("a", "9223372036854775807", "1") << false;
        QTest::newRow("count past 2^63") << record("a", "9223372036854775808", "1") << false;
        QTest::newRow("count 1.0") << record("a", "1.0", "1") << false;
        QTest::newRow("count 1e2") << record("a", "1e2", "1") << false;
        // JSON allows no leading zero, and a decimal point needs digits on both sides, so the
        // direct reader must not be more lenient than the format.
        QTest::newRow("count 01") << record("a", "01", "1") << false;
        QTest::newRow("lastUsed 01") << record("a", "1", "01") << false;
        QTest::newRow("lastUsed 1.") << record("a", "1", "1.") << false;
        QTest::newRow("lastUsed .5") << record("a", "1", ".5") << false;
        QTest::newRow("lastUsed 1e400") << record("a", "1", "1e400") << false;
        // Just past the range: 8999999999999.999 above is still read directly.
        QTest::newRow("lastUsed too far") << record("a", "1", "9000000000001") << false;
        QTest::newRow("lastUsed 1e+22") << record("a", "1", "1e+22") << false;
        QTest::newRow("lastUsed past 2^64")
            << record("a", "1", "123456789012345678901234567890") << false;
        QTest::newRow("lastUsed a string") << record("a", "1", R"("1")") << false;
        QTest::newRow("control character") << record("a\x01", "1", "1") << false;
        // The byte FF occurs nowhere in valid UTF-8.
        QTest::newRow("invalid UTF-8") << record("\xff", "1", "1") << false;
        // C0 AF is a two-byte spelling of the slash, which UTF-8 allows only as the single byte
        // 2F.
        QTest::newRow("overlong UTF-8") << record("\xc0\xaf", "1", "1") << false;
        // ED A0 80 would be the surrogate D800, which UTF-8 does not allow.
        QTest::newRow("UTF-8 surrogate") << record("\xed\xa0\x80", "1", "1") << false;
        QTest::newRow("cut short") << QByteArray(R"({"a":{"count":1,"lastUsed":1},)") << false;
        QTest::newRow("array") << QByteArray("[]") << false;
    }
    void read_readsWhatDecodeReads() {
        QFETCH(QByteArray, contents);
        QFETCH(bool, direct);
        const std::optional<QJsonValue> json = Orv::Json::parse(contents);
        // Empty both when the contents do not parse and when they parse but do not decode, which
        // is what makes a file unreadable.
        const std::optional<Orv::UsageCodec::Stats> decoded =
            json ? Orv::UsageCodec::decode(*json) : std::nullopt;
        const std::optional<Orv::UsageCodec::Stats> read = Orv::UsageCodec::read(contents);
        // An empty result from the direct reader only means that the parser has to decide; it does
        // not say that the file is bad.
        QCOMPARE(read.has_value(), direct);
        if (read) {
            // Whatever the direct reader accepts, the parser must accept as well, and with the
            // same records.
            QVERIFY(decoded);
            QCOMPARE(*read, *decoded);
        }

        // The store reads the file either way, or moves it aside.
        QVERIFY(writeFileBytes(usagePath(), contents));
        Orv::Testing::LogCapture log;
        Orv::FakeClock clock;
        Orv::UsageRecorder recorder(clock);
        // An unreadable file leaves the recorder empty; otherwise it holds the decoded records,
        // whichever path was taken.
        QCOMPARE(recorder.stats(), decoded.value_or(Orv::UsageCodec::Stats()));
        recorder.recordUsage(QStringLiteral("c"));
        finishTurnAndWrites();
        // The file is moved aside exactly when decoding failed, and not merely because the direct
        // reader passed it on.
        QCOMPARE(QFile::exists(usagePath() + QStringLiteral(".unreadable")), !decoded);
    }

    void decode_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("records"); // -1: the file is unreadable, the recorder empty
        QTest::newRow("two records")
            << QByteArray(R"({"a": {"count": 3, "lastUsed": 10.5}, "b": {"count": 1, )"
                          R"("lastUsed": -2}})")
            << 2;
        QTest::newRow("empty object") << QByteArray("{}") << 0;
        // The unknown member is skipped and the record kept, so a file with more in it still
        // loads.
        QTest::newRow("extra keys ignored")
            << QByteArray(R"({"a": {"count": 3, "lastUsed": 10, "decay": 0.5}})") << 1;
        QTest::newRow("count missing") << QByteArray(R"({"a": {"lastUsed": 10}})") << -1;
        QTest::newRow("lastUsed missing")
            << QByteArray(R"({"orv.calculator": {"count": 3}})") << -1;
        // A fraction is refused and not rounded, while 3 in the first row is accepted.
        QTest::newRow("count not whole")
            << QByteArray(R"({"a": {"count": 1.5, "lastUsed": 1}})") << -1;
        QTest::newRow("count a string")
            << QByteArray(R"({"a": {"count": "1", "lastUsed": 1}})") << -1;
        QTest::newRow("lastUsed a string")
            << QByteArray(R"({"a": {"count": 1, "lastUsed": "2024-01-01"}})") << -1;
        QTest::newRow("record null") << QByteArray(R"({"a": null})") << -1;
        // The good record a is not kept on its own: the recorder starts empty and the file is
        // moved aside whole.
        QTest::newRow("one bad record spoils the file")
            << QByteArray(R"({"a": {"count": 1, "lastUsed": 1}, "b": {"count": 1}})") << -1;
        QTest::newRow("array") << QByteArray("[]") << -1;
    }
    void decode() {
        QFETCH(QByteArray, contents);
        QFETCH(int, records);
        QVERIFY(writeFileBytes(usagePath(), contents));
        // In place before the recorder is built, since reading the file is what may log a message.
        Orv::Testing::LogCapture log;
        Orv::FakeClock clock;
        Orv::UsageRecorder recorder(clock);
        // Turns the -1 of an unreadable file into the 0 records the recorder then has.
        QCOMPARE(recorder.stats().size(), qMax(records, 0));
        // Only the first row has two records, so their contents are checked here and not in a
        // column.
        if (records == 2) {
            QCOMPARE(recorder.stats().value(QStringLiteral("a")),
                     (Orv::UsageRecord{3, Orv::Json::fromReferenceSeconds(10.5)}));
            QCOMPARE(recorder.stats().value(QStringLiteral("b")),
                     (Orv::UsageRecord{1, Orv::Json::fromReferenceSeconds(-2)}));
        }
        // A new use has to be saved even after an unreadable file, and that save must leave the
        // moved file where it is.
        recorder.recordUsage(QStringLiteral("c"));
        finishTurnAndWrites();
        QCOMPARE(QFile::exists(usagePath() + QStringLiteral(".unreadable")), records < 0);
        const QStringList movedAside{QStringLiteral("orv: could not read ") + usagePath() +
                                     QStringLiteral("; moved it to ") + usagePath() +
                                     QStringLiteral(".unreadable")};
        // Exactly one message for an unreadable file, naming both paths, and none for a file that
        // was read.
        QCOMPARE(log.lines(), records < 0 ? movedAside : QStringList());
    }

private:
    std::unique_ptr<Orv::Testing::StoreTestEnvironment> m_environment;
};

ORV_TEST_MAIN(UsageRecorderTest)
#include "tst_UsageRecorder.moc"
