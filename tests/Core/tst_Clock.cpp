// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Async/SystemClock.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"

using namespace std::chrono_literals;

// Checks the hand-driven clock against exact times, and the real clock more loosely. The fake
// one's time moves only through advance or setNow, and due callbacks run inside advance, so those
// cases need no event loop. The system clock's case has to wait for one.
class ClockTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fakeClock_firesInDueOrderAndKeepsTies() {
        Orv::FakeClock clock;
        const QDateTime start = clock.now();
        QStringList fired;
        QList<qint64> firedAt;
        auto record = [&](const char* name) {
            return [&, name] {
                fired << QString::fromLatin1(name);
                firedAt << start.msecsTo(clock.now());
            };
        };
        clock.callAfter(30ms, record("c"));
        clock.callAfter(10ms, record("a"));
        clock.callAfter(10ms, record("b"));
        clock.advance(5ms);
        QVERIFY(fired.isEmpty());
        clock.advance(100ms);
        QCOMPARE(fired,
                 QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        // advance goes from 5 to 105 in one call, yet the callbacks read 10, 10 and 30: the clock
        // stops at each due time on its way.
        QCOMPARE(firedAt, QList<qint64>({10, 10, 30}));
        QCOMPARE(start.msecsTo(clock.now()), 105);
    }

    void fakeClock_firesCallbacksScheduledDuringAdvance() {
        Orv::FakeClock clock;
        int ticks = 0;
        std::function<void()> tick = [&] {
            ++ticks;
            clock.callAfter(10ms, tick);
        };
        clock.callAfter(10ms, tick);
        clock.advance(35ms);
        // The ticks fall at 10, 20 and 30; the last one schedules 40, past the end at 35, so it
        // stays pending.
        QCOMPARE(ticks, 3);
        QCOMPARE(clock.pendingCount(), 1);
    }

    void fakeClock_cancelledCallbacksNeverFire() {
        Orv::FakeClock clock;
        bool fired = false;
        const auto id = clock.callAfter(1ms, [&] { fired = true; });
        clock.cancel(id);
        // Cancelling again, or with an id other than the one handed out, must do no harm.
        clock.cancel(id);
        clock.cancel(12345);
        clock.advance(1s);
        QVERIFY(!fired);
    }

    void fakeClock_setNowMovesOnlyForward() {
        Orv::FakeClock clock;
        const QDateTime start = clock.now();
        // An earlier time is ignored and leaves the clock where it was.
        clock.setNow(start.addSecs(-60));
        QCOMPARE(clock.now(), start);
        clock.setNow(start.addSecs(60));
        QCOMPARE(clock.now(), start.addSecs(60));
        QCOMPARE(clock.now().timeSpec(), Qt::UTC);
    }

    void systemClock_firesAndCancels() {
        Orv::SystemClock clock;
        bool fired = false;
        bool cancelledFired = false;
        const auto cancelled = clock.callAfter(0ms, [&] { cancelledFired = true; });
        clock.callAfter(0ms, [&] { fired = true; });
        clock.cancel(cancelled);
        // The cancelled callback was scheduled first with the same delay, so this wait also gives
        // it the chance to fire wrongly.
        QTRY_VERIFY(fired);
        QVERIFY(!cancelledFired);
        QVERIFY(qAbs(clock.now().msecsTo(QDateTime::currentDateTimeUtc())) < 1000);
    }
};

ORV_TEST_MAIN(ClockTest)
#include "tst_Clock.moc"
