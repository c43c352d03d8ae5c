// SPDX-License-Identifier: GPL-3.0-or-later
// The persistence every store shares: the writer thread, the store folder, the
// coalesced save and what happens to a file the store cannot read.

#include "Core/Storage/JsonObjectReader.h"
#include "Core/Storage/JsonValueStore.h"
#include "Core/Storage/StoreFolder.h"
#include "Core/Storage/StorePersistenceQueue.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "StoreFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <sys/stat.h>
#include <unistd.h>

using Orv::Testing::finishTurnAndWrites;
using Orv::Testing::readFileBytes;
using Orv::Testing::writeFileBytes;

namespace {

std::atomic<int> encodeCount{0};

std::optional<int> decodeCounter(const QJsonValue& json) {
    if (!json.isObject())
        return std::nullopt;
    Orv::JsonObjectReader reader(json.toObject());
    const auto value = reader.integer<int>(u"value");
    return reader.ok() && value ? value : std::nullopt;
}

QJsonValue encodeCounter(const int& value) {
    ++encodeCount;
    return QJsonObject{{QStringLiteral("value"), value}};
}

// The smallest store: one integer in {"value": n}.
class CounterStore final : public Orv::JsonValueStore<int> {
public:
    explicit CounterStore(const QString& filePath = {})
        : JsonValueStore(u"counter.json", filePath, Orv::Json::Format::Compact,
                         {decodeCounter, encodeCounter}, 0, nullptr) {}

    int current() const { return value(); }
    void change(int value) {
        setValue(value);
        save();
    }
};

// A store that reads its file on the writer thread instead of at creation.
class QueuedCounterStore final : public Orv::JsonFileStore {
public:
    QueuedCounterStore()
        : JsonFileStore(u"counter.json", QString(), Orv::Json::Format::Compact, nullptr) {}

    using JsonFileStore::QueuedRead;

    // `result` is set on the main thread once the read is applied.
    void read(std::atomic<bool>& decodedOnMainThread, std::optional<QueuedRead<int>>& result) {
        readFileQueued<int>(
            [&decodedOnMainThread](const QJsonValue& json) {
                decodedOnMainThread = QThread::currentThread() == qApp->thread();
                return decodeCounter(json);
            },
            [&result](QueuedRead<int> read) { result = read; });
    }
    void change(int value) {
        m_value = value;
        save();
    }

protected:
    Snapshot snapshot() const override {
        return [value = m_value](Orv::Json::Format format) {
            return Orv::Json::encode(encodeCounter(value), format);
        };
    }

private:
    int m_value = 0;
};

constexpr auto privateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                               QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
constexpr auto privateFile =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

} // namespace

class JsonFileStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_environment = std::make_unique<Orv::Testing::StoreTestEnvironment>();
        encodeCount = 0;
    }
    void cleanup() { m_environment.reset(); }

    void queue_runsInOrderOnItsOwnNamedThread() {
        QStringList order;
        QStringList threadNames;
        bool ranOnMainThread = false;
        auto& queue = Orv::StorePersistenceQueue::shared();
        for (int i = 0; i < 20; ++i) {
            queue.submit([&, i] {
                order.append(QString::number(i));
                threadNames.append(QThread::currentThread()->objectName());
                ranOnMainThread |= QThread::currentThread() == qApp->thread();
            });
        }
        queue.waitForQueuedWork();
        QCOMPARE(order.size(), 20);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(order.at(i), QString::number(i));
        QVERIFY(!ranOnMainThread);
        threadNames.removeDuplicates();
        QCOMPARE(threadNames, QStringList{QStringLiteral("com.kestrovane.orv.store-persistence")});
    }

    void folder_data() {
        QTest::addColumn<QString>("dataHome"); // relative to the test root; "-" unsets
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_DATA_HOME with missing parents") << "deep/er/share"
                                                            << "deep/er/share/orv";
        QTest::newRow("XDG_DATA_HOME unset") << "-"
                                             << "home/.local/share/orv";
        QTest::newRow("XDG_DATA_HOME relative") << "relative"
                                                << "home/.local/share/orv";
    }
    void folder() {
        QFETCH(QString, dataHome);
        QFETCH(QString, expected);
        const QString root = m_environment->root() + u'/';
        if (dataHome == u"-")
            qunsetenv("XDG_DATA_HOME");
        else if (dataHome == u"relative")
            qputenv("XDG_DATA_HOME", "relative/share");
        else
            qputenv("XDG_DATA_HOME", QFile::encodeName(root + dataHome));

        const QString path = Orv::StoreFolder::ensure().value_or(QString());
        QCOMPARE(path, root + expected);
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(QFile::permissions(path), privateFolder);
        QCOMPARE(Orv::StoreFolder::filePath(u"usage.json"), path + QStringLiteral("/usage.json"));
        CounterStore store;
        QCOMPARE(store.filePath(), path + QStringLiteral("/counter.json"));
    }

    void save_writesTheTurnOnceWithItsLastValue() {
        CounterStore store;
        QSignalSpy pendingChanges(&store, &CounterStore::pendingWriteChanged);
        store.change(1);
        store.change(2);
        store.change(3);
        QVERIFY(store.pendingWrite());
        QCOMPARE(pendingChanges.size(), 1);

        finishTurnAndWrites();
        QVERIFY(!store.pendingWrite());
        QCOMPARE(pendingChanges.size(), 2);
        QCOMPARE(encodeCount.load(), 1);
        QCOMPARE(readFileBytes(store.filePath()), QByteArray(R"({"value":3})"));
    }

    void save_writesOncePerTurn() {
        CounterStore store;
        store.change(1);
        finishTurnAndWrites();
        QCOMPARE(readFileBytes(store.filePath()), QByteArray(R"({"value":1})"));
        store.change(2);
        finishTurnAndWrites();
        QCOMPARE(encodeCount.load(), 2);
        QCOMPARE(readFileBytes(store.filePath()), QByteArray(R"({"value":2})"));
        QCOMPARE(CounterStore().current(), 2);
    }

    void destroyedStore_keepsItsLastChange() {
        QString path;
        {
            CounterStore store;
            path = store.filePath();
            store.change(7);
        }
        finishTurnAndWrites(); // the destroyed store's end-of-turn block does nothing
        QCOMPARE(encodeCount.load(), 1);
        QCOMPARE(readFileBytes(path), QByteArray(R"({"value":7})"));
    }

    void flushAllAndWait_writesEveryPendingStoreWithoutTheEventLoop() {
        CounterStore first;
        CounterStore second(m_environment->dataHome() + QStringLiteral("/second.json"));
        CounterStore idle(m_environment->dataHome() + QStringLiteral("/idle.json"));
        first.change(4);
        second.change(5);
        Orv::JsonFileStore::flushAllAndWait();
        QVERIFY(!first.pendingWrite());
        QCOMPARE(readFileBytes(first.filePath()), QByteArray(R"({"value":4})"));
        QCOMPARE(readFileBytes(second.filePath()), QByteArray(R"({"value":5})"));
        QVERIFY(!QFile::exists(idle.filePath()));
        finishTurnAndWrites();
        QCOMPARE(encodeCount.load(), 2);
    }

    void writtenFiles_arePrivate_data() {
        QTest::addColumn<bool>("existedWorldReadable");
        QTest::newRow("new file") << false;
        QTest::newRow("existing 0644 file") << true;
    }
    void writtenFiles_arePrivate() {
        QFETCH(bool, existedWorldReadable);
        const QString path = Orv::StoreFolder::filePath(u"counter.json");
        if (existedWorldReadable) {
            QVERIFY(writeFileBytes(path, R"({"value":1})"));
            QFile::setPermissions(path, privateFile | QFile::ReadGroup | QFile::ReadOther);
        }
        CounterStore store;
        store.change(9);
        finishTurnAndWrites();
        QCOMPARE(QFile::permissions(path), privateFile);
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("counter.json")}); // no temporary left behind
    }

    void unreadableFile_isMovedAsideBeforeTheFirstWrite_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("not JSON") << QByteArray("{\"value\": 3,");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("value of the wrong type") << QByteArray(R"({"value": "3"})");
        QTest::newRow("array instead of object") << QByteArray("[3]");
        QTest::newRow("binary") << QByteArray("\x00\xff\x10", 3);
    }
    void unreadableFile_isMovedAsideBeforeTheFirstWrite() {
        QFETCH(QByteArray, contents);
        Orv::Testing::LogCapture log;
        const QString path = Orv::StoreFolder::filePath(u"counter.json");
        const QString aside = path + QStringLiteral(".unreadable");
        QVERIFY(writeFileBytes(path, contents));

        CounterStore store;
        QCOMPARE(store.current(), 0);
        finishTurnAndWrites();
        QCOMPARE(readFileBytes(path), contents); // untouched until a save
        QVERIFY(!QFile::exists(aside));
        QVERIFY(log.lines().isEmpty());

        store.change(1);
        finishTurnAndWrites();
        QCOMPARE(readFileBytes(aside), contents);
        QCOMPARE(readFileBytes(path), QByteArray(R"({"value":1})"));
        QCOMPARE(
            log.lines(),
            QStringList{QStringLiteral("orv: could not read %1; moved it to %2").arg(path, aside)});

        store.change(2);
        finishTurnAndWrites();
        QCOMPARE(readFileBytes(aside), contents);
        QCOMPARE(log.lines().size(), 1);
    }

    void queuedRead_comesBeforeLaterWritesAndMarksARefusedFile_data() {
        QTest::addColumn<QByteArray>("contents"); // empty: no file
        QTest::addColumn<int>("value");           // -1: none
        QTest::addColumn<bool>("refused");
        QTest::newRow("missing") << QByteArray() << -1 << false;
        QTest::newRow("good") << QByteArray(R"({"value": 4})") << 4 << false;
        QTest::newRow("not JSON") << QByteArray("{\"value\"") << -1 << true;
        QTest::newRow("does not decode") << QByteArray(R"({"value": "4"})") << -1 << true;
    }
    void queuedRead_comesBeforeLaterWritesAndMarksARefusedFile() {
        QFETCH(QByteArray, contents);
        QFETCH(int, value);
        QFETCH(bool, refused);
        const QString path = Orv::StoreFolder::filePath(u"counter.json");
        if (!contents.isEmpty())
            QVERIFY(writeFileBytes(path, contents));
        Orv::Testing::LogCapture log;
        auto& queue = Orv::StorePersistenceQueue::shared();
        queue.setHeldForTesting(true);
        QueuedCounterStore store;
        std::atomic<bool> decodedOnMainThread{false};
        std::optional<QueuedCounterStore::QueuedRead<int>> read;
        store.read(decodedOnMainThread, read);
        // Queued while the read still waits: it runs behind the read.
        store.change(9);
        Orv::Testing::runPostedEvents();
        QVERIFY(!read);
        queue.setHeldForTesting(false);
        queue.waitForQueuedWork();
        QVERIFY(!read); // applied on a later turn of the main thread
        Orv::Testing::runPostedEvents();

        QVERIFY(read);
        QCOMPARE(read->value, value < 0 ? std::nullopt : std::optional(value));
        QCOMPARE(read->refused, refused);
        QVERIFY(!decodedOnMainThread);
        QCOMPARE(readFileBytes(path), QByteArray(R"({"value":9})"));
        QCOMPARE(readFileBytes(path + QStringLiteral(".unreadable")),
                 refused ? contents : QByteArray());
        QCOMPARE(log.lines().size(), refused ? 1 : 0);
    }

    void missingOrGoodFile_isNeverMovedAside_data() {
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << false;
        QTest::newRow("good") << true;
    }
    void missingOrGoodFile_isNeverMovedAside() {
        QFETCH(bool, exists);
        Orv::Testing::LogCapture log;
        const QString path = Orv::StoreFolder::filePath(u"counter.json");
        if (exists)
            QVERIFY(writeFileBytes(path, R"({"value": 5})"));
        CounterStore store;
        QCOMPARE(store.current(), exists ? 5 : 0);
        store.change(6);
        finishTurnAndWrites();
        QCOMPARE(readFileBytes(path), QByteArray(R"({"value":6})"));
        QVERIFY(!QFile::exists(path + QStringLiteral(".unreadable")));
        QVERIFY(log.lines().isEmpty());
    }

    void failedWrite_isLoggedOnceAndRetriedUntilItLands_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("error");
        QTest::newRow("folder made read-only") << "read-only"
                                               << "Permission denied";
        QTest::newRow("folder replaced by a file") << "file"
                                                   << "Not a directory";
    }
    void failedWrite_isLoggedOnceAndRetriedUntilItLands() {
        QFETCH(QString, obstacle);
        QFETCH(QString, error);
        if (obstacle == u"read-only" && ::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        CounterStore store;
        const QString folder = QFileInfo(store.filePath()).path();
        const QString moved = folder + QStringLiteral(".away");
        if (obstacle == u"read-only") {
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        } else {
            QVERIFY(QDir().rename(folder, moved));
            QVERIFY(writeFileBytes(folder, "in the way"));
        }
        Orv::Testing::LogCapture log;
        for (int value = 1; value <= 5; ++value) {
            store.change(value);
            finishTurnAndWrites();
        }
        QCOMPARE(log.lines(),
                 QStringList{
                     QStringLiteral("orv: could not write %1: %2").arg(store.filePath(), error)});

        if (obstacle == u"read-only") {
            QVERIFY(QFile::setPermissions(folder, privateFolder));
        } else {
            QVERIFY(QFile::remove(folder));
            QVERIFY(QDir().rename(moved, folder));
        }
        // No further change: the failed write is still pending and lands at quit.
        Orv::JsonFileStore::flushAllAndWait();
        QCOMPARE(readFileBytes(store.filePath()), QByteArray(R"({"value":5})"));
        QCOMPARE(log.lines().size(), 2);
        QCOMPARE(log.lines().at(1), QStringLiteral("orv: wrote %1 again").arg(store.filePath()));
        const QStringList left = QDir(folder).entryList(QDir::Files);
        QCOMPARE(left, QStringList{QStringLiteral("counter.json")});
    }

    void failedWrite_isRetriedWithTheNextWriteOfAnyStore() {
        const QString otherFolder = m_environment->dataHome() + QStringLiteral("/other");
        QVERIFY(QDir().mkpath(otherFolder));
        CounterStore blocked(otherFolder + QStringLiteral("/blocked.json"));
        CounterStore fine;
        QVERIFY(QDir().rename(otherFolder, otherFolder + QStringLiteral(".away")));
        QVERIFY(writeFileBytes(otherFolder, "in the way"));
        Orv::Testing::LogCapture log;
        blocked.change(3);
        finishTurnAndWrites();
        QCOMPARE(log.lines().size(), 1);

        QVERIFY(QFile::remove(otherFolder));
        QVERIFY(QDir().rename(otherFolder + QStringLiteral(".away"), otherFolder));
        fine.change(1);
        finishTurnAndWrites();
        QCOMPARE(readFileBytes(blocked.filePath()), QByteArray(R"({"value":3})"));
        QCOMPARE(readFileBytes(fine.filePath()), QByteArray(R"({"value":1})"));
    }

    void unreadableFile_takesTheFirstFreeName_data() {
        QTest::addColumn<QStringList>("taken"); // names beside the file, each a file or "dir:NAME"
        QTest::addColumn<QString>("expected");
        QTest::newRow("earlier copy kept") << QStringList{QStringLiteral("counter.json.unreadable")}
                                           << QStringLiteral("counter.json.unreadable.1");
        QTest::newRow("taken by a folder")
            << QStringList{QStringLiteral("dir:counter.json.unreadable")}
            << QStringLiteral("counter.json.unreadable.1");
        QTest::newRow("two taken") << QStringList{QStringLiteral("counter.json.unreadable"),
                                                  QStringLiteral("counter.json.unreadable.1")}
                                   << QStringLiteral("counter.json.unreadable.2");
        QTest::newRow("a gap is used") << QStringList{QStringLiteral("counter.json.unreadable"),
                                                      QStringLiteral("counter.json.unreadable.2")}
                                       << QStringLiteral("counter.json.unreadable.1");
    }
    void unreadableFile_takesTheFirstFreeName() {
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        const QString folder = Orv::StoreFolder::ensure().value_or(QString());
        for (const QString& name : taken) {
            if (name.startsWith(u"dir:"))
                QVERIFY(QDir(folder).mkdir(name.mid(4)));
            else
                QVERIFY(writeFileBytes(folder + u'/' + name, name.toUtf8()));
        }
        QVERIFY(writeFileBytes(folder + QStringLiteral("/counter.json"), "bad"));
        Orv::Testing::LogCapture log;
        CounterStore store;
        for (int value = 1; value <= 3; ++value) {
            store.change(value);
            finishTurnAndWrites();
        }
        QCOMPARE(readFileBytes(store.filePath()), QByteArray(R"({"value":3})"));
        QCOMPARE(readFileBytes(folder + u'/' + expected), QByteArray("bad"));
        for (const QString& name : taken) {
            if (!name.startsWith(u"dir:"))
                QCOMPARE(readFileBytes(folder + u'/' + name), name.toUtf8());
        }
        QCOMPARE(log.lines(), QStringList{QStringLiteral("orv: could not read %1; moved it to %2")
                                              .arg(store.filePath(), folder + u'/' + expected)});
    }

    void unreadableFiles_inARowAreAllKeptPrivately() {
        Orv::Testing::LogCapture log;
        const QString path = Orv::StoreFolder::filePath(u"counter.json");
        const QList<QByteArray> bad{"first bad", "[\"second bad\"]", "{\"value\": 1.5}"};
        for (const QByteArray& contents : bad) {
            QVERIFY(writeFileBytes(path, contents));
            QVERIFY(QFile::setPermissions(path, privateFile | QFile::ReadGroup | QFile::ReadOther));
            CounterStore store;
            store.change(1);
            finishTurnAndWrites();
        }
        QCOMPARE(readFileBytes(path + QStringLiteral(".unreadable")), bad.at(0));
        QCOMPARE(readFileBytes(path + QStringLiteral(".unreadable.1")), bad.at(1));
        QCOMPARE(readFileBytes(path + QStringLiteral(".unreadable.2")), bad.at(2));
        for (const QString& aside : {QStringLiteral(".unreadable"), QStringLiteral(".unreadable.1"),
                                     QStringLiteral(".unreadable.2")})
            QCOMPARE(QFile::permissions(path + aside), privateFile);
        QCOMPARE(log.lines().size(), 3);
    }

    void staleTemporaries_areRemovedAtStart() {
        const QString folder = Orv::StoreFolder::ensure().value_or(QString());
        const QDir dir(folder);
        const QStringList stale{QStringLiteral("counter.json.tmp-a8Z0qQ"),
                                QStringLiteral("counter.json.tmp-XXXXXX")};
        const QStringList kept{
            QStringLiteral("counter.json.tmp-abc"),      // not the random part's length
            QStringLiteral("counter.json.tmp-a8Z0q!"),   // not letters and digits
            QStringLiteral("counter.json.tmp-a8Z0qQ.1"), // more after it
            QStringLiteral("counter.json.backup"),       // the user's own
            QStringLiteral("counter.json.unreadable"),   // a kept copy
            QStringLiteral("settings.json.tmp-a8Z0qQ"),  // another store's
            QStringLiteral("xcounter.json.tmp-a8Z0qQ"),
        };
        for (const QString& name : stale + kept)
            QVERIFY(writeFileBytes(dir.filePath(name), "x"));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("counter.json.backup")),
                            dir.filePath(QStringLiteral("counter.json.tmp-Link00"))));
        QVERIFY(dir.mkdir(QStringLiteral("counter.json.tmp-Dir000")));

        CounterStore store;
        finishTurnAndWrites();
        QStringList expected = kept + QStringList{QStringLiteral("counter.json.tmp-Link00"),
                                                  QStringLiteral("counter.json.tmp-Dir000")};
        expected.sort();
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
                 expected);
    }

    void folder_isMadePrivate_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("0755") << 0755;
        QTest::newRow("0777") << 0777;
        QTest::newRow("0710") << 0710;
        QTest::newRow("0700") << 0700;
    }
    void folder_isMadePrivate() {
        QFETCH(int, mode);
        const QString folder = m_environment->dataHome() + QStringLiteral("/orv");
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0);
        CounterStore store;
        store.change(1);
        finishTurnAndWrites();
        QCOMPARE(QFile::permissions(folder), privateFolder);
        QCOMPARE(readFileBytes(store.filePath()), QByteArray(R"({"value":1})"));
    }

    void folder_thatIsALinkIsRefused() {
        const QString elsewhere = m_environment->root() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(
            QFile::setPermissions(elsewhere, privateFolder | QFile::ReadGroup | QFile::ExeGroup));
        const QString folder = m_environment->dataHome() + QStringLiteral("/orv");
        QVERIFY(QFile::link(elsewhere, folder));
        QVERIFY(writeFileBytes(elsewhere + QStringLiteral("/counter.json"), R"({"value":4})"));

        Orv::Testing::LogCapture log;
        CounterStore store;
        CounterStore second;
        QCOMPARE(store.current(), 0);
        QVERIFY(store.filePath().isEmpty());
        store.change(8);
        finishTurnAndWrites();
        QCOMPARE(store.current(), 8);
        QCOMPARE(readFileBytes(elsewhere + QStringLiteral("/counter.json")),
                 QByteArray(R"({"value":4})"));
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files),
                 QStringList{QStringLiteral("counter.json")});
        QCOMPARE(QFile::permissions(elsewhere),
                 privateFolder | QFile::ReadGroup | QFile::ExeGroup); // not ours to change
        QCOMPARE(log.lines(),
                 QStringList{QStringLiteral("orv: not keeping files in %1: it is not a private "
                                            "folder of this user; changes will not be saved")
                                 .arg(folder)});
    }

private:
    std::unique_ptr<Orv::Testing::StoreTestEnvironment> m_environment;
};

ORV_TEST_MAIN(JsonFileStoreTest)
#include "tst_JsonFileStore.moc"
