// SPDX-License-Identifier: GPL-3.0-or-later
// Stores that change faster than the writer keeps up: at most one write waits
// per file, the file ends with the last state, and quitting costs one write per
// store however long the writer was held back.

#include "Core/Commands/CommandAliasStore.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Settings/SettingsStore.h"
#include "Core/Storage/StoreFolder.h"
#include "Core/Storage/StorePersistenceQueue.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"
#include "StoreFiles.h"

#include <QFile>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Holds the writer back while it exists; the writer must run again before any
// wait for it.
class HeldWriter {
public:
    // The hold is set on the shared queue, so it delays the writes of every store in the process,
    // not those of one test object.
    HeldWriter() { Orv::StorePersistenceQueue::shared().setHeldForTesting(true); }
    // Releasing here too matters when a failed QCOMPARE returns early from a test: the shared
    // queue would otherwise stay held for the tests that follow.
    ~HeldWriter() { release(); }
    HeldWriter(const HeldWriter&) = delete;
    HeldWriter& operator=(const HeldWriter&) = delete;
    // May be called before the destructor, which then clears the hold a second time.
    void release() { Orv::StorePersistenceQueue::shared().setHeldForTesting(false); }
};

} // namespace

// Each test holds back or fails the writer on purpose, then checks what ran and in which order.
// The queue outlives the tests, so counts are compared as differences or after a wait.
class StoreCoalescingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tenThousandTurns_keepOneWritePerFileAndQuitInOneWritePerStore() {
        Orv::Testing::StoreTestEnvironment environment;
        auto& queue = Orv::StorePersistenceQueue::shared();
        Orv::FakeClock clock;
        Orv::SettingsStore settings;
        Orv::UsageRecorder usage(clock);
        Orv::CommandAliasStore aliases;
        // Runs before the hold, so that start-up writes are counted neither as waiting nor as
        // finished below.
        Orv::Testing::finishTurnAndWrites(); // the stores' start-up work

        HeldWriter held;
        qsizetype mostWaiting = 0;
        for (int turn = 0; turn < 10000; ++turn) {
            clock.advance(1ms);
            // The remainder cycles through 97 keys, so counts build up: 10000 = 97 * 103 + 9,
            // which leaves keys 0 to 8 at 104 and the others at 103.
            usage.recordUsage(u"orv.turn."_s + QString::number(turn % 97));
            settings.updateRecord([&](Orv::SettingsRecord& r) {
                r.launcherPanelPositions.insert(u"screen"_s, {double(turn), 0});
            });
            aliases.setAlias(u"a"_s + QString::number(turn), Orv::CommandID(u"orv.cmd"_s));
            // Ends the turn, so the stores' posted work runs and their writes reach the queue
            // before it is counted.
            Orv::Testing::runPostedEvents();
            mostWaiting = std::max(mostWaiting, queue.queuedCount());
        }
        // One waiting write for each of the three stores. Without replacement the number would
        // grow with the turns.
        QCOMPARE(mostWaiting, 3);
        QVERIFY(!QFile::exists(usage.filePath()));

        // Read before the release, because the writer may finish a write as soon as it is let go.
        const quint64 finishedBefore = queue.finishedCount();
        held.release();
        Orv::JsonFileStore::flushAllAndWait();
        QCOMPARE(queue.finishedCount() - finishedBefore, quint64(3));

        // Fresh stores read the files back, so these checks cover what is on disk and not only
        // what is in memory.
        QCOMPARE(Orv::UsageRecorder(clock).stats(), usage.stats());
        QCOMPARE(Orv::SettingsStore().record().launcherPanelPositions.value(u"screen"_s).x, 9999.0);
        // Each turn gave the same command a new alias, and only the last one, a9999, remains.
        QCOMPARE(Orv::CommandAliasStore().aliases(),
                 (Orv::CommandAliasStore::Aliases{{u"a9999"_s, u"orv.cmd"_s}}));
    }

    void waitingWrite_isReplacedWhereItStands() {
        Orv::Testing::StoreTestEnvironment environment;
        auto& queue = Orv::StorePersistenceQueue::shared();
        QStringList ran;
        {
            HeldWriter held;
            // The job runs later, on the queue, so it copies its text, while the list is captured
            // by reference and read only after the wait.
            const auto write = [&](const QString& text) {
                return [&ran, text] {
                    ran.append(text);
                    return true;
                };
            };
            // Five submissions leave four waiting: a2 takes the place of a1 ahead of b1, while the
            // two plain jobs stay separate because they belong to no file.
            queue.submitFileWrite(u"/a"_s, write(u"a1"_s));
            queue.submitFileWrite(u"/b"_s, write(u"b1"_s));
            queue.submit([&] { ran.append(u"plain"_s); });
            queue.submitFileWrite(u"/a"_s, write(u"a2"_s));
            queue.submit([&] { ran.append(u"plain"_s); });
            QCOMPARE(queue.queuedCount(), 4);
        }
        // The block above has ended, so the hold is off and this wait can finish.
        queue.waitForQueuedWork();
        QCOMPARE(ran, (QStringList{u"a2"_s, u"b1"_s, u"plain"_s, u"plain"_s}));
    }

    void failedWrite_isKeptUntilANewerOneReplacesIt() {
        Orv::Testing::StoreTestEnvironment environment;
        auto& queue = Orv::StorePersistenceQueue::shared();
        QStringList ran;
        // Shared with the jobs by reference. It is changed only after a wait, when no job is
        // running.
        bool succeed = false;
        const auto write = [&](const QString& text) {
            return [&ran, &succeed, text] {
                ran.append(text);
                return succeed;
            };
        };
        queue.submitFileWrite(u"/a"_s, write(u"a1"_s));
        queue.waitForQueuedWork();
        // Runs a1 a second time. It fails again and so is still kept when a2 arrives.
        queue.retryFailed();
        queue.waitForQueuedWork();
        QCOMPARE(ran, (QStringList{u"a1"_s, u"a1"_s}));

        succeed = true;
        queue.submitFileWrite(u"/a"_s, write(u"a2"_s)); // the failed a1 is dropped
        queue.waitForQueuedWork();
        queue.retryFailed(); // nothing failed any more
        queue.waitForQueuedWork();
        // A third a1 would mean that the older text had been written after, or in spite of, the
        // newer one.
        QCOMPARE(ran, (QStringList{u"a1"_s, u"a1"_s, u"a2"_s}));
    }
};

ORV_TEST_MAIN(StoreCoalescingTest)
#include "tst_StoreCoalescing.moc"
