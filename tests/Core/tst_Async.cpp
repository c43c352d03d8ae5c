// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Async/Async.h"
#include "Core/Async/OnPool.h"
#include "EventLoop.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"

#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <memory>
#include <optional>

using namespace std::chrono_literals;
using Orv::CancellationToken;
using Orv::Testing::runPostedEvents;

// Checks the coroutine helpers: started tasks and their handles, cancellation, sleeping on a
// clock, yielding, and work moved to a thread pool. A body given to startTask() waits for a later
// turn of the event loop, so the checks start it, call runPostedEvents() and then read what it
// left in captured locals. Sleeps use a FakeClock that moves by advance(), so they take no real
// time. Many bodies capture locals by reference and therefore have to finish before their slot
// returns.
class AsyncTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startTask_runsOnLaterTurn() {
        bool ran = false;
        auto handle = Orv::startTask([&](CancellationToken) -> QCoro::Task<int> {
            ran = true;
            co_return 7;
        });
        // Nothing has run yet, because startTask() only queues the body; the caller holds the
        // handle before the body's first statement.
        QVERIFY(!ran);
        QVERIFY(!handle.isFinished());
        runPostedEvents();
        QVERIFY(ran);
        QVERIFY(handle.isFinished());
        QCOMPARE(QCoro::waitFor(handle.result()), 7);
    }

    void handle_comparesByIdentity() {
        auto body = [](CancellationToken) -> QCoro::Task<> { co_return; };
        auto first = Orv::startTask(body);
        auto second = Orv::startTask(body);
        auto copy = first;
        QVERIFY(copy == first);
        QVERIFY(!(first == second));
        // Handles without a task compare equal to each other, so equality alone does not show that
        // a handle is valid.
        QVERIFY(Orv::TaskHandle<>() == Orv::TaskHandle<>());
        QVERIFY(!Orv::TaskHandle<>().isValid());
        // Lets both queued bodies run here, so they do not stay posted into the next check.
        runPostedEvents();
    }

    void cancel_isSeenByBodyAndCopies() {
        bool sawCancel = false;
        auto handle = Orv::startTask([&](CancellationToken token) -> QCoro::Task<> {
            sawCancel = token.isCancelled();
            co_return;
        });
        auto copy = handle;
        // Cancelling before the first turn does not keep the body from running. It still starts
        // and has to look at its token, and the copy reaches it because copies share one task.
        copy.cancel();
        QVERIFY(handle.isCancelled());
        runPostedEvents();
        QVERIFY(sawCancel);
    }

    void cancellationCheck_throws() {
        Orv::CancellationSource source;
        QVERIFY_THROWS_NO_EXCEPTION(source.token().throwIfCancelled());
        source.cancel();
        QVERIFY_THROWS_EXCEPTION(Orv::CancellationError, source.token().throwIfCancelled());
        // A default token belongs to no source, so it reads as not cancelled.
        QVERIFY(!CancellationToken().isCancelled());
    }

    void onCancel_runsOnceAndAtOnceWhenAlreadyCancelled() {
        Orv::CancellationSource source;
        int calls = 0;
        // The different amounts show which callbacks ran. The removed one would add 1, the kept
        // one adds 10 once despite two cancel() calls, and the late one adds 100 from within
        // onCancel(), which makes 110.
        const auto id = source.token().onCancel([&] { ++calls; });
        source.token().onCancel([&] { calls += 10; });
        source.token().removeOnCancel(id);
        source.cancel();
        source.cancel();
        QCOMPARE(calls, 10);
        source.token().onCancel([&] { calls += 100; });
        QCOMPARE(calls, 110);
    }

    void result_rethrowsWhatTheBodyThrew() {
        auto handle = Orv::startTask([](CancellationToken) -> QCoro::Task<int> {
            throw std::runtime_error("boom");
            // Never reached, but co_return is what makes this lambda a coroutine. Without it the
            // exception would leave a plain function call instead of being stored in the task.
            co_return 0;
        });
        runPostedEvents();
        QVERIFY(handle.isFinished());
        // Takes the handle by value, so the coroutine's frame keeps its own copy while it waits.
        auto waiter = [](Orv::TaskHandle<int> h) -> QCoro::Task<QString> {
            try {
                co_await h.result();
            } catch (const std::runtime_error& error) {
                co_return QString::fromLatin1(error.what());
            }
            co_return QString();
        };
        QCOMPARE(QCoro::waitFor(waiter(handle)), QStringLiteral("boom"));
    }

    void result_resumesEveryWaiterInOrder() {
        Orv::FakeClock clock;
        auto handle = Orv::startTask([&](CancellationToken) -> QCoro::Task<int> {
            co_await Orv::sleep(clock, 50ms);
            co_return 3;
        });
        QStringList order;
        auto waiter = [&](QString name) -> QCoro::Task<> {
            const int value = co_await handle.result();
            order << name + QString::number(value);
        };
        // Brings the body to its sleep first, so both waiters join a task that is running but not
        // finished.
        runPostedEvents();
        // A direct call runs at once up to its first suspension, so the order of these two calls
        // is the order in which the waiters queue.
        waiter(QStringLiteral("a"));
        waiter(QStringLiteral("b"));
        QVERIFY(order.isEmpty());
        // No turn of the event loop follows: the sleep, the task and both waiters must all resume
        // inside advance().
        clock.advance(50ms);
        QCOMPARE(order, QStringList({QStringLiteral("a3"), QStringLiteral("b3")}));
    }

    void sleep_finishesOnlyWhenTheClockAdvances() {
        Orv::FakeClock clock;
        std::optional<bool> outcome;
        auto handle = Orv::startTask([&](CancellationToken token) -> QCoro::Task<> {
            outcome = co_await Orv::sleep(clock, 100ms, token);
        });
        runPostedEvents();
        QVERIFY(!outcome);
        // One millisecond short of the deadline must not wake the sleeper; 99 + 1 reaches 100
        // exactly and does. An outcome of true means the sleep ran its full time.
        clock.advance(99ms);
        QVERIFY(!outcome);
        clock.advance(1ms);
        QCOMPARE(outcome, std::optional(true));
        QVERIFY(handle.isFinished());
    }

    void sleep_endsEarlyWhenCancelled() {
        Orv::FakeClock clock;
        std::optional<bool> outcome;
        auto handle = Orv::startTask([&](CancellationToken token) -> QCoro::Task<> {
            outcome = co_await Orv::sleep(clock, 10s, token);
        });
        runPostedEvents();
        QCOMPARE(clock.pendingCount(), 1);
        handle.cancel();
        QVERIFY2(!outcome, "a cancelled sleep resumes on a later turn, not inside cancel()");
        runPostedEvents();
        QCOMPARE(outcome, std::optional(false));
        // The cancelled sleep must also take its timer off the clock, or the count would still be
        // 1.
        QCOMPARE(clock.pendingCount(), 0);
    }

    void sleep_doesNotSuspendWhenAlreadyCancelled() {
        Orv::FakeClock clock;
        Orv::CancellationSource source;
        source.cancel();
        // Starts as true, the opposite of the expected result, so the check fails if the sleep
        // never returns. No events are run after body(), so the value must be set without
        // suspending.
        bool finished = true;
        auto body = [&]() -> QCoro::Task<> {
            finished = co_await Orv::sleep(clock, 1s, source.token());
        };
        body();
        QVERIFY(!finished);
        QCOMPARE(clock.pendingCount(), 0);
    }

    void yieldOnce_resumesOnTheNextTurn() {
        QStringList steps;
        auto body = [&]() -> QCoro::Task<> {
            steps << QStringLiteral("before");
            co_await Orv::yieldOnce();
            steps << QStringLiteral("after");
        };
        body();
        QCOMPARE(steps, QStringList({QStringLiteral("before")}));
        runPostedEvents();
        QCOMPARE(steps, QStringList({QStringLiteral("before"), QStringLiteral("after")}));
    }

    // The work runs on the pool while the main thread turns on (the work
    // waits for a turn of it); the coroutine resumes on the main thread
    // with the work's result, and what the work held goes with the worker.
    void onPool_runsOnThePoolAndResumesOnTheMainThread() {
        QThreadPool pool;
        QSemaphore mainTurned;
        QThread* ranOn = nullptr;
        QThread* resumedOn = nullptr;
        std::optional<int> result;
        auto held = std::make_shared<int>(0);
        const std::weak_ptr<int> heldByTheWork = held;
        // The pointer moves from the test into this lambda and on into the work, so no other owner
        // is left to keep the object alive. The lambda must be mutable for that second move.
        auto body = [&, held = std::move(held)]() mutable -> QCoro::Task<> {
            auto working = Orv::onPool(pool, [&ranOn, &mainTurned, held = std::move(held)] {
                ranOn = QThread::currentThread();
                // Blocks the worker until the main thread turns its loop. If onPool() held up the
                // main thread, the release could not come and the work would not end.
                mainTurned.acquire();
                return 42;
            });
            result = co_await working;
            resumedOn = QThread::currentThread();
        };
        body();
        QVERIFY(!result);
        // The release is only queued here and happens once QTRY_VERIFY turns the loop, so the
        // check above that there is no result yet cannot race with the worker.
        QTimer::singleShot(0, [&mainTurned] { mainTurned.release(); });
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, 42);
        QVERIFY(ranOn && ranOn != QThread::currentThread());
        QCOMPARE(resumedOn, QThread::currentThread());
        // Expires only if the work was destroyed along with its captures, not merely run.
        QVERIFY(heldByTheWork.expired());
    }
};

ORV_TEST_MAIN(AsyncTest)
#include "tst_Async.moc"
