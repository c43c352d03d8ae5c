// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Launcher/LauncherToasts.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"
#include "SearchFakes.h"

#include <QSignalSpy>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Orv::FakeClock;
using Orv::LauncherToast;
using Orv::LauncherToasts;
using Orv::Testing::drainEventLoop;

// Time comes from a fake clock that the tests move by hand, so the end of a toast is checked to
// the millisecond without waiting.
class LauncherToastsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aSecondToastReplacesTheFirstAndLivesItsOwnTime() {
        FakeClock clock;
        LauncherToasts toasts(clock);
        QSignalSpy changes(&toasts, &LauncherToasts::toastChanged);
        toasts.show(u"First"_s, u"star"_s);
        // Lets work that `show` may have queued run before the clock moves on.
        drainEventLoop();
        clock.advance(500ms);
        // Shown at 500 ms, so it has to last until 1600 ms. The steps below stop at 1100 ms, where
        // the first toast would have ended, at 1599 ms and at 1600 ms.
        toasts.show(u"First"_s, u"star"_s);
        drainEventLoop();
        QCOMPARE(changes.size(), 2); // same text, new toast
        const LauncherToast second = *toasts.current();
        clock.advance(600ms); // the first toast's 1.1 s are over
        QCOMPARE(toasts.current(), second);
        clock.advance(499ms);
        QCOMPARE(toasts.current(), second);
        clock.advance(1ms);
        QVERIFY(!toasts.current());
        // The third change is the toast going away.
        QCOMPARE(changes.size(), 3);
    }

    // The toast's timer outlives nothing: once the toasts go, its end
    // reaches nobody.
    void goingWhileAToastShowsLeavesNothingBehind() {
        // Declared before the toasts, which are built on it, and still there to be advanced once
        // they are gone.
        FakeClock clock;
        auto toasts = std::make_unique<LauncherToasts>(clock);
        toasts->showConfirmation(u"Copied"_s);
        drainEventLoop();
        QCOMPARE(toasts->current()->systemImage, LauncherToasts::confirmationSymbol.toString());
        toasts.reset();
        clock.advance(LauncherToasts::duration);
        drainEventLoop();
    }
};

ORV_TEST_MAIN(LauncherToastsTest)
#include "tst_LauncherToasts.moc"
