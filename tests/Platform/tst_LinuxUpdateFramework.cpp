// SPDX-License-Identifier: GPL-3.0-or-later
#include "EventLoop.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/LinuxUpdateFramework.h"
#include "Shell/Updates/UpdateManager.h"

using namespace std::chrono_literals;

// Builds an UpdateManager on the Linux framework with a fake clock, asks it for a check and lets
// an hour pass. The state, the timers and the log must come out as if nothing had been asked.
class LinuxUpdateFrameworkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Distribution packages update Orv: the manager starts cleanly and stays
    // up to date, and a check is never even started.
    void manager_startsCleanlyAndNeverChecks() {
        Orv::Testing::LogCapture log;
        Orv::FakeClock clock;
        Orv::UpdateManager manager(std::make_unique<Orv::LinuxUpdateFramework>(), clock);
        QVERIFY(log.lines().isEmpty());
        QVERIFY(!manager.canCheckForUpdates());

        manager.checkForUpdates();
        Orv::Testing::runPostedEvents();
        // An hour is the interval named in the status text below, so a periodic check, had one
        // been scheduled, would come due within this step.
        clock.advance(1h);
        QCOMPARE(manager.state(), Orv::UpdateState::upToDate());
        QVERIFY(!manager.isBusy());
        QVERIFY(!manager.checkTimeoutTask().isValid());
        QCOMPARE(clock.pendingCount(), 0);
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(manager.updateStatusText(),
                 QStringLiteral("Last checked: not checked yet\nChecks: every 1 hour\n"
                                "Next check: scheduled by Sparkle"));
    }
};

ORV_TEST_MAIN(LinuxUpdateFrameworkTest)
#include "tst_LinuxUpdateFramework.moc"
