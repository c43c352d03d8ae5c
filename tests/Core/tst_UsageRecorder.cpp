// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/UsageCodec.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Storage/Json.h"
#include "Core/Storage/StoreFolder.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"
#include "StoreFiles.h"

#include <QFile>
#include <QSignalSpy>

using namespace std::chrono_literals;

using Orv::Testing::finishTurnAndWrites;
using Orv::Testing::readFileBytes;
using Orv::Testing::writeFileBytes;

namespace {

QString usagePath() {
    return Orv::StoreFolder::filePath(u"usage.json");
}

} // namespace

class UsageRecorderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_environment = std::make_unique<Orv::Testing::StoreTestEnvironment>(); }
    void cleanup() { m_environment.reset(); }

    void recordUsage_writesOneCompactSortedLine() {
        Orv::FakeClock clock; // 2026-01-01T09:00:00Z = 788950800 s after 2001
        clock.advance(250ms);
        Orv::UsageRecorder recorder(clock);
        QCOMPARE(recorder.filePath(), usagePath());
        QSignalSpy changes(&recorder, &Orv::UsageRecorder::statsChanged);
        recorder.recordUsage(QStringLiteral("orv.zeta"));
        recorder.recordUsage(QStringLiteral("orv.apps.safari"));
        QCOMPARE(changes.size(), 2);
        QCOMPARE(recorder.stats().value(QStringLiteral("orv.zeta")),
                 (Orv::UsageRecord{1, clock.now()}));

        finishTurnAndWrites();
        QCOMPARE(readFileBytes(usagePath()),
                 QByteArray(R"({"orv.apps.safari":{"count":1,"lastUsed":788950800.25},)"
                            R"("orv.zeta":{"count":1,"lastUsed":788950800.25}})"));
    }

    void recordUsage_ignoresTheEmptyKey() {
        Orv::FakeClock clock;
        Orv::UsageRecorder recorder(clock);
        QSignalSpy changes(&recorder, &Orv::UsageRecorder::statsChanged);
        recorder.recordUsage(QString());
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
            finishTurnAndWrites();
            clock.advance(90s);
            recorder.recordUsage(key);
            QCOMPARE(recorder.stats().value(key), (Orv::UsageRecord{2, clock.now()}));
            finishTurnAndWrites();
        }
        Orv::UsageRecorder reread(clock);
        QCOMPARE(reread.stats().value(key), (Orv::UsageRecord{2, clock.now()}));
    }

    // The file is written record by record without building JSON objects;
    // the bytes are those of the records' JSON form written whole.
    void write_matchesTheRecordsJsonForm() {
        const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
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
            QCOMPARE(*written, *Orv::Json::encode(
                                   Orv::Json::fromMap(
                                       stats, [](const Orv::UsageRecord& r) { return r.toJson(); }),
                                   format));
            QCOMPARE(Orv::UsageCodec::decode(*Orv::Json::parse(*written)), stats);
        }
    }

    void decode_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("records"); // -1: the file is unreadable, the recorder empty
        QTest::newRow("two records")
            << QByteArray(R"({"a": {"count": 3, "lastUsed": 10.5}, "b": {"count": 1, )"
                          R"("lastUsed": -2}})")
            << 2;
        QTest::newRow("empty object") << QByteArray("{}") << 0;
        QTest::newRow("extra keys ignored")
            << QByteArray(R"({"a": {"count": 3, "lastUsed": 10, "decay": 0.5}})") << 1;
        QTest::newRow("count missing") << QByteArray(R"({"a": {"lastUsed": 10}})") << -1;
        QTest::newRow("lastUsed missing")
            << QByteArray(R"({"orv.calculator": {"count": 3}})") << -1;
        QTest::newRow("count not whole")
            << QByteArray(R"({"a": {"count": 1.5, "lastUsed": 1}})") << -1;
        QTest::newRow("count a string")
            << QByteArray(R"({"a": {"count": "1", "lastUsed": 1}})") << -1;
        QTest::newRow("lastUsed a string")
            << QByteArray(R"({"a": {"count": 1, "lastUsed": "2024-01-01"}})") << -1;
        QTest::newRow("record null") << QByteArray(R"({"a": null})") << -1;
        QTest::newRow("one bad record spoils the file")
            << QByteArray(R"({"a": {"count": 1, "lastUsed": 1}, "b": {"count": 1}})") << -1;
        QTest::newRow("array") << QByteArray("[]") << -1;
    }
    void decode() {
        QFETCH(QByteArray, contents);
        QFETCH(int, records);
        QVERIFY(writeFileBytes(usagePath(), contents));
        Orv::Testing::LogCapture log;
        Orv::FakeClock clock;
        Orv::UsageRecorder recorder(clock);
        QCOMPARE(recorder.stats().size(), qMax(records, 0));
        if (records == 2) {
            QCOMPARE(recorder.stats().value(QStringLiteral("a")),
                     (Orv::UsageRecord{3, Orv::Json::fromReferenceSeconds(10.5)}));
            QCOMPARE(recorder.stats().value(QStringLiteral("b")),
                     (Orv::UsageRecord{1, Orv::Json::fromReferenceSeconds(-2)}));
        }
        recorder.recordUsage(QStringLiteral("c"));
        finishTurnAndWrites();
        QCOMPARE(QFile::exists(usagePath() + QStringLiteral(".unreadable")), records < 0);
        const QStringList movedAside{QStringLiteral("orv: could not read ") + usagePath() +
                                     QStringLiteral("; moved it to ") + usagePath() +
                                     QStringLiteral(".unreadable")};
        QCOMPARE(log.lines(), records < 0 ? movedAside : QStringList());
    }

private:
    std::unique_ptr<Orv::Testing::StoreTestEnvironment> m_environment;
};

ORV_TEST_MAIN(UsageRecorderTest)
#include "tst_UsageRecorder.moc"
