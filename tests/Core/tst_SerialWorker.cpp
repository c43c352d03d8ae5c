// SPDX-License-Identifier: GPL-3.0-or-later
// The serial worker: work runs off the main thread, one item at a time in the
// order queued, and a coroutine that awaits it gets its result while the main
// event loop goes on turning.

#include "Core/Async/SerialWorker.h"
#include "OrvTest.h"

#include <QSet>
#include <QThread>

#include <atomic>
#include <numeric>

using namespace Orv;

class SerialWorkerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runsInQueueOrderOnOneOtherThread() {
        SerialWorker worker;
        QList<int> order;
        QSet<QThread*> threads;
        std::atomic<int> running = 0;
        int overlapped = 0;
        for (int item = 0; item < 20; ++item) {
            worker.post([&, item] {
                if (running.fetch_add(1) > 0)
                    ++overlapped;
                order << item;
                threads << QThread::currentThread();
                QThread::usleep(200);
                running.fetch_sub(1);
            });
        }
        worker.waitForQueuedWork();
        QList<int> expected(20);
        std::iota(expected.begin(), expected.end(), 0);
        QCOMPARE(order, expected);
        QCOMPARE(overlapped, 0);
        QCOMPARE(threads.size(), 1);
        QVERIFY(!threads.contains(QThread::currentThread()));
    }

    void awaitingKeepsTheEventLoopTurning() {
        SerialWorker worker;
        std::atomic<bool> release = false;
        auto answer = worker.run([&release] {
            while (!release)
                QThread::usleep(100);
            return QThread::currentThread();
        });
        // The main thread is free while the work runs: a posted call still comes.
        bool turned = false;
        QMetaObject::invokeMethod(
            this, [&] { turned = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(turned);
        QVERIFY(!answer.isReady());
        release = true;
        QThread* ranOn = QCoro::waitFor(std::move(answer));
        QVERIFY(ranOn != QThread::currentThread());
    }

    void runWithoutAResult() {
        SerialWorker worker;
        int value = 0;
        QCoro::waitFor(worker.run([&value] { value = 7; }));
        QCOMPARE(value, 7);
    }
};

ORV_TEST_MAIN(SerialWorkerTest)
#include "tst_SerialWorker.moc"
