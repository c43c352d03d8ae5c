// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/Updates/UpdateUserDriver.h"
#include "Platform/fake/FakeUpdateFramework.h"
#include "ServiceFixture.h"
#include "Shell/Updates/UpdateManager.h"
#include "Shell/Updates/UpdatePillContent.h"

#include <QSignalSpy>

#include <cmath>

using namespace std::chrono_literals;
using Orv::UpdateChoice;
using Orv::UpdateItem;
using Orv::UpdateState;
using Pill = Orv::UpdatePillContent;

// Checks how the update manager turns the framework's calls into one state, and that state into
// the pill and the status text. The tests play the framework: they call the manager's delegate and
// driver, look at the replies given through callbacks, then compare state, log and timeout task.
// Whether a check came from the user decides much of the path: a found version then awaits its
// install, while one found in the background is only announced. A user check also starts a 45 s
// timeout, which the tests run out on the fake clock. The declaration lets a state be a test table
// column.
Q_DECLARE_METATYPE(Orv::UpdateState)

namespace Orv {
// Readable failure messages for QCOMPARE.
char* toString(const UpdateState& state) {
    // QCOMPARE finds this overload by the argument's namespace, so it has to stay in Orv beside
    // UpdateState. Version and message are joined with nothing between them. A download of 2.0 at
    // 0.457 reads as the kind's number, then "2.0 0.457".
    QString text =
        QString::number(int(state.kind())) + QLatin1Char(' ') + state.version() + state.message();
    // An unknown progress adds nothing while 0.0 adds " 0", so the two can be told apart in a
    // failure.
    if (state.progress())
        text += QLatin1Char(' ') + QString::number(*state.progress());
    // The copy is allocated for QCOMPARE, which frees it; a pointer into `text` would dangle on
    // return.
    return QTest::toString(text);
}
} // namespace Orv

namespace {

// Logged only when the timeout still finds the manager checking, so its absence is also how tests
// show that a check ended properly.
const QString timeoutLine =
    QStringLiteral("orv: Sparkle check timed out; restoring update pill state");

// A manager over the fake framework on a fake clock; the test plays the
// framework through `delegate()` and `driver()`.
struct Updates : Orv::Testing::ServiceFixture<Orv::UpdateManager, Orv::FakeUpdateFramework> {
    using ServiceFixture::ServiceFixture;

    // Both reach what the manager gave the fake, so they stand for calls coming from the
    // framework. The delegate is the manager itself.
    Orv::UpdaterDelegate& delegate() { return *fake->delegate(); }
    Orv::UpdateUserDriver& driver() { return *fake->driver(); }

    // A user check, with its timeout task started.
    void userCheck() {
        // The posted events must run before the clock is advanced: the timeout is counted from the
        // moment its task begins to wait.
        service->checkForUpdates();
        Orv::Testing::runPostedEvents();
    }

    // The framework's answer to "install this?" for a found update.
    UpdateChoice found(const QString& version, bool userInitiated, bool informationOnly = false) {
        // The callback writes to this local, so the driver has to reply before showUpdateFound
        // returns. With no reply, value() throws and the test fails.
        std::optional<UpdateChoice> choice;
        driver().showUpdateFound(UpdateItem{version, informationOnly}, userInitiated,
                                 [&](UpdateChoice c) { choice = c; });
        return choice.value();
    }

    // Built from the manager's own state and text, so a test can follow a driver call all the way
    // to the pill.
    Pill pill() const { return Pill::forState(service->state(), service->updateStatusText()); }
};

} // namespace

// Each test makes its own Updates, some with a callback that prepares the fake before the manager
// starts on it.
class UpdateManagerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void start_mirrorsTheFramework() {
        const QDateTime lastCheck(QDate(2026, 1, 1), QTime(8, 30), Qt::UTC);
        Updates updates([&](Orv::FakeUpdateFramework& fake) {
            fake.setLastUpdateCheckDate(lastCheck);
            fake.setUpdateCheckInterval(7200);
        });
        // The test never starts anything itself: the fixture has done so, once, and what the
        // callback set was there in time to be seen.
        QCOMPARE(updates.fake->startCount(), 1);
        QVERIFY(updates.fake->delegate() == updates.service.get());
        QCOMPARE(updates.service->state(), UpdateState::upToDate());
        QVERIFY(updates.service->canCheckForUpdates());
        QCOMPARE(updates.service->lastUpdateCheckDate(), std::optional(lastCheck));
        // The interval is passed on in seconds, as the fake holds it; only the status text turns
        // it into hours and minutes.
        QCOMPARE(updates.service->updateCheckInterval(), 7200.0);
        QVERIFY(!updates.service->isBusy());
        QVERIFY(updates.log.lines().isEmpty());

        QSignalSpy spy(updates.service.get(), &Orv::UpdateManager::canCheckForUpdatesChanged);
        // Setting the same value twice must give one signal, as only the first call changes
        // anything.
        updates.fake->setCanCheckForUpdates(false);
        updates.fake->setCanCheckForUpdates(false);
        QVERIFY(!updates.service->canCheckForUpdates());
        QCOMPARE(spy.count(), 1);
    }

    void start_failureIsLoggedAndShown() {
        Updates updates([](Orv::FakeUpdateFramework& fake) {
            // The same error goes two ways: with a prefix to the log, and bare into the state,
            // whose message the pill's tool tip shows.
            fake.setStartError(QStringLiteral("The feed URL is missing."));
        });
        QCOMPARE(updates.log.lines(),
                 QStringList(QStringLiteral(
                     "orv: failed to start Sparkle updater: The feed URL is missing.")));
        QCOMPARE(updates.service->state(),
                 UpdateState::failed(QStringLiteral("The feed URL is missing.")));
        // A failed start must not count as work in progress.
        QVERIFY(!updates.service->isBusy());
    }

    void check_doesNothingWhenTheFrameworkCannotCheck() {
        Updates updates([](Orv::FakeUpdateFramework& fake) { fake.setCanCheckForUpdates(false); });
        QSignalSpy spy(updates.service.get(), &Orv::UpdateManager::stateChanged);
        // The refused check must leave no trace: no call to the framework, no state change, no
        // mark as the user's and no timeout.
        updates.userCheck();
        QCOMPARE(updates.fake->checkCount(), 0);
        QCOMPARE(spy.count(), 0);
        QVERIFY(!updates.service->isUserInitiatedCheck());
        QVERIFY(!updates.service->checkTimeoutTask().isValid());

        // A session already running still takes the user's check.
        updates.fake->setSessionInProgress(true);
        // The framework still says it can't check; the running session alone lets this one
        // through.
        updates.userCheck();
        QCOMPARE(updates.fake->checkCount(), 1);
        QCOMPARE(updates.service->state(), UpdateState::checking());
    }

    void userCheck_findingNothingEndsUpToDate() {
        Updates updates;
        // A version known from the background, so that the end of the test can show it being
        // forgotten.
        updates.found(QStringLiteral("1.5"), false);
        updates.userCheck();
        QCOMPARE(updates.service->state(), UpdateState::checking());
        QVERIFY(updates.service->isUserInitiatedCheck());
        QVERIFY(updates.service->isBusy());

        // The framework tells both the delegate and the driver that nothing was found, then ends
        // the cycle. The driver's message has to be acknowledged.
        updates.delegate().updaterDidNotFindUpdate();
        bool acknowledged = false;
        updates.driver().showUpdateNotFound(QStringLiteral("You're up to date!"),
                                            [&] { acknowledged = true; });
        updates.delegate().updaterDidFinishUpdateCycle(std::nullopt);
        QVERIFY(acknowledged);
        // Up to date rather than back to 1.5 being available: finding nothing clears the known
        // version too. A cycle that ends without that report keeps it, as cycleEnd shows.
        QCOMPARE(updates.service->state(), UpdateState::upToDate());
        QVERIFY(!updates.service->lastAvailableVersion());
        QVERIFY(!updates.service->isUserInitiatedCheck());
        // Well past the 45 s limit, so a timeout left running would have logged its line by now.
        updates.advance(60s);
        QVERIFY(updates.log.lines().isEmpty());
    }

    void userCheck_findingAnUpdateRunsThroughTheInstall() {
        Updates updates;
        std::optional<Orv::UpdatePermissionResponse> permission;
        // The driver replies within the call, without anyone being asked.
        updates.driver().showUpdatePermissionRequest(
            [&](Orv::UpdatePermissionResponse response) { permission = response; });
        QCOMPARE(permission, std::optional(Orv::UpdatePermissionResponse{true, false, false}));

        updates.userCheck();
        // The delegate hears of the update before the driver does. That already moves the state
        // on, but the timeout keeps running until the driver is told.
        updates.delegate().updaterDidFindValidUpdate(UpdateItem{QStringLiteral("2.0"), false});
        QCOMPARE(updates.service->state(), UpdateState::awaitingInstall(QStringLiteral("2.0")));
        QVERIFY(!updates.service->checkTimeoutTask().isCancelled());
        QCOMPARE(updates.found(QStringLiteral("2.0"), true), UpdateChoice::Install);
        // Only showUpdateFound on the driver drops the timeout task.
        QVERIFY(!updates.service->checkTimeoutTask().isValid());

        // The callback would cancel the download; the manager must not call it.
        updates.driver().showDownloadInitiated([] { QFAIL("never cancels"); });
        QCOMPARE(updates.service->state(),
                 UpdateState::downloading(QStringLiteral("2.0"), std::nullopt));
        // A known size turns the progress from unknown into 0.0, before any data has come.
        updates.driver().showDownloadDidReceiveExpectedContentLength(1000);
        QCOMPARE(updates.service->state(), UpdateState::downloading(QStringLiteral("2.0"), 0.0));
        // Lengths are added up and divided by the expected 1000: 457 gives 0.457. The next 600
        // make 1057, which is capped at 1.0.
        updates.driver().showDownloadDidReceiveDataOfLength(457);
        QCOMPARE(updates.service->state(), UpdateState::downloading(QStringLiteral("2.0"), 0.457));
        updates.driver().showDownloadDidReceiveDataOfLength(600); // more than announced
        QCOMPARE(updates.service->state(), UpdateState::downloading(QStringLiteral("2.0"), 1.0));
        QVERIFY(updates.service->isBusy());

        updates.driver().showDownloadDidStartExtractingUpdate();
        QCOMPARE(updates.service->state(), UpdateState::installing(QStringLiteral("2.0")));
        std::optional<UpdateChoice> relaunch;
        // The user's check already stood for consent, so the relaunch is accepted without a
        // further question.
        updates.driver().showReadyToInstallAndRelaunch([&](UpdateChoice c) { relaunch = c; });
        QCOMPARE(relaunch, std::optional(UpdateChoice::Install));
        updates.driver().showInstallingUpdate(true, [] { QFAIL("never retries"); });
        QCOMPARE(updates.service->state(), UpdateState::installing(QStringLiteral("2.0")));
        bool acknowledged = false;
        // The acknowledgement has to come from the manager, within the call.
        updates.driver().showUpdateInstalledAndRelaunched(true, [&] { acknowledged = true; });
        QVERIFY(acknowledged);
        updates.advance(60s);
        QVERIFY(updates.log.lines().isEmpty());
    }

    void backgroundCheck_announcesAndDownloadsNothing() {
        Updates updates;
        // No user check came before, so the same delegate call that leads to awaitingInstall
        // elsewhere gives updateAvailable here.
        updates.delegate().updaterDidFindValidUpdate(UpdateItem{QStringLiteral("2.0"), false});
        QCOMPARE(updates.service->state(), UpdateState::updateAvailable(QStringLiteral("2.0")));
        // Dismiss ends the framework's offer but not the announcement: state and version stay, and
        // the manager isn't busy.
        QCOMPARE(updates.found(QStringLiteral("2.0"), false), UpdateChoice::Dismiss);
        QCOMPARE(updates.service->state(), UpdateState::updateAvailable(QStringLiteral("2.0")));
        QCOMPARE(updates.service->lastAvailableVersion(), std::optional(QStringLiteral("2.0")));
        QVERIFY(!updates.service->isBusy());
        // The quiet end of the cycle must not wipe the announcement either.
        updates.delegate().updaterDidFinishUpdateCycle(std::nullopt);
        QCOMPARE(updates.service->state(), UpdateState::updateAvailable(QStringLiteral("2.0")));
    }

    void informationOnlyUpdate_isNeverInstalled() {
        Updates updates;
        updates.userCheck();
        // The information flag outweighs the user's check: the reply is Dismiss, where an ordinary
        // update would get Install.
        QCOMPARE(updates.found(QStringLiteral("2.0"), true, true), UpdateChoice::Dismiss);
        QCOMPARE(updates.service->state(), UpdateState::awaitingInstall(QStringLiteral("2.0")));
    }

    void download_ofUnknownSizeHasNoProgress() {
        Updates updates;
        updates.driver().showDownloadInitiated({});
        // No expected length was announced, so there is nothing to divide the 4096 by, and the
        // progress stays unknown rather than becoming 0.
        updates.driver().showDownloadDidReceiveDataOfLength(4096);
        // No version was ever reported: the pill says "update".
        QCOMPARE(updates.service->state(),
                 UpdateState::downloading(QStringLiteral("update"), std::nullopt));
        QCOMPARE(updates.pill().text, QStringLiteral("downloading..."));
    }

    // What the timeout restores depends on whether a version was known before the check. With one,
    // it ends awaiting the install, not in the updateAvailable that cycleEnd expects.
    void timeout_data() {
        QTest::addColumn<QString>("knownVersion");
        QTest::addColumn<UpdateState>("afterTimeout");
        QTest::newRow("nothing found before") << QString() << UpdateState::upToDate();
        QTest::newRow("a version found before")
            << QStringLiteral("2.0") << UpdateState::awaitingInstall(QStringLiteral("2.0"));
    }

    void timeout() {
        QFETCH(QString, knownVersion);
        QFETCH(UpdateState, afterTimeout);
        // Later than anything set at the start, so the check at the end can only pass with a date
        // taken over since.
        const QDateTime laterCheck(QDate(2026, 1, 1), QTime(9, 0, 40), Qt::UTC);
        Updates updates;
        if (!knownVersion.isEmpty())
            updates.found(knownVersion, false);
        updates.userCheck();
        // One millisecond short of the limit. The next step of 1 ms makes it 45 s and sets off the
        // log line and the restored state together.
        updates.advance(44999ms);
        QCOMPARE(updates.service->state(), UpdateState::checking());
        QVERIFY(updates.log.lines().isEmpty());

        // The framework's date moves while the check hangs; after the timeout the manager must
        // give the new one.
        updates.fake->setLastUpdateCheckDate(laterCheck);
        updates.advance(1ms);
        QCOMPARE(updates.log.lines(), QStringList(timeoutLine));
        QCOMPARE(updates.service->state(), afterTimeout);
        QVERIFY(!updates.service->isUserInitiatedCheck());
        QCOMPARE(updates.service->lastUpdateCheckDate(), std::optional(laterCheck));
    }

    // The first check would time out at 45 s. The second starts at 30 s, so its limit is 75 s: at
    // 74 s the log is still empty, at 75 s it holds one line.
    void timeout_startsAgainWithEachCheck() {
        Updates updates;
        updates.userCheck();
        updates.advance(30s);
        const auto first = updates.service->checkTimeoutTask();
        updates.userCheck();
        // Cancelled, not just replaced; otherwise it would log at 45 s, in the middle of the
        // second check.
        QVERIFY(first.isCancelled());
        updates.advance(44s);
        QVERIFY(updates.log.lines().isEmpty());
        updates.advance(1s);
        QCOMPARE(updates.log.lines(), QStringList(timeoutLine));
    }

    void timeout_leavesAnythingButCheckingAlone() {
        Updates updates;
        updates.userCheck();
        // A valid update reported to the delegate keeps the timeout running.
        updates.delegate().updaterDidFindValidUpdate(UpdateItem{QStringLiteral("2.0"), false});
        // The task runs to its end but finds a state other than checking, so it neither logs nor
        // changes anything.
        updates.advance(45s);
        QVERIFY(updates.service->checkTimeoutTask().isFinished());
        QVERIFY(updates.log.lines().isEmpty());
        QCOMPARE(updates.service->state(), UpdateState::awaitingInstall(QStringLiteral("2.0")));
    }

    // The expected state depends only on whether a version is known. An error makes no difference
    // to it; it just adds a log line.
    void cycleEnd_data() {
        QTest::addColumn<QString>("knownVersion");
        QTest::addColumn<QString>("error");
        QTest::addColumn<UpdateState>("expected");
        QTest::newRow("error, nothing known")
            << QString() << QStringLiteral("offline") << UpdateState::upToDate();
        QTest::newRow("error, version known")
            << QStringLiteral("2.0") << QStringLiteral("offline")
            << UpdateState::updateAvailable(QStringLiteral("2.0"));
        QTest::newRow("quiet end, version known")
            << QStringLiteral("2.0") << QString()
            << UpdateState::updateAvailable(QStringLiteral("2.0"));
        // Never stuck in "checking" (which would keep the panel up for good).
        QTest::newRow("quiet end, nothing known")
            << QString() << QString() << UpdateState::upToDate();
    }

    void cycleEnd() {
        QFETCH(QString, knownVersion);
        QFETCH(QString, error);
        QFETCH(UpdateState, expected);
        Updates updates;
        if (!knownVersion.isEmpty())
            updates.found(knownVersion, false);
        updates.userCheck();
        // An empty error column stands for a cycle that ended without one, passed as nullopt.
        updates.delegate().updaterDidFinishUpdateCycle(error.isEmpty() ? std::nullopt
                                                                       : std::optional(error));
        QCOMPARE(updates.service->state(), expected);
        QVERIFY(!updates.service->isUserInitiatedCheck());
        QVERIFY(!updates.service->isBusy());
        QCOMPARE(updates.log.lines(),
                 error.isEmpty()
                     ? QStringList()
                     : QStringList(QStringLiteral("orv: sparkle update check failed: ") + error));
        // The timeout's full length again: it must not move the state once the cycle has ended.
        updates.advance(45s);
        QCOMPARE(updates.service->state(), expected);
    }

    void driverError_isLoggedShownAndAcknowledged() {
        Updates updates;
        updates.userCheck();
        bool acknowledged = false;
        updates.driver().showUpdaterError(QStringLiteral("The update is improperly signed."),
                                          [&] { acknowledged = true; });
        QVERIFY(acknowledged);
        QCOMPARE(updates.service->state(),
                 UpdateState::failed(QStringLiteral("The update is improperly signed.")));
        // Missing release notes are only logged. They have no callback to answer.
        updates.driver().showUpdateReleaseNotesFailedToDownload(QStringLiteral("404"));
        // The error came during a check, so its timeout would be due now; the two lines below show
        // that it added none.
        updates.advance(45s);
        QCOMPARE(
            updates.log.lines(),
            QStringList({QStringLiteral("orv: sparkle user driver error: The update is "
                                        "improperly signed."),
                         QStringLiteral("orv: Sparkle release notes failed to download: 404")}));
    }

    // Busy means that something is under way or awaited. An update merely announced, a failure and
    // being up to date all leave the manager idle.
    void isBusy_data() {
        QTest::addColumn<UpdateState>("state");
        QTest::addColumn<bool>("busy");
        const QString v = QStringLiteral("2.0");
        QTest::newRow("update available") << UpdateState::updateAvailable(v) << false;
        QTest::newRow("awaiting install") << UpdateState::awaitingInstall(v) << true;
        QTest::newRow("downloading") << UpdateState::downloading(v, 0.5) << true;
        QTest::newRow("installing") << UpdateState::installing(v) << true;
        QTest::newRow("failed") << UpdateState::failed(QStringLiteral("x")) << false;
        QTest::newRow("up to date") << UpdateState::upToDate() << false;
        QTest::newRow("checking") << UpdateState::checking() << true;
    }

    void isBusy() {
        QFETCH(UpdateState, state);
        QFETCH(bool, busy);
        Updates updates;
        // Reach each state the way the framework would.
        switch (state.kind()) {
        // The flag given to found() is enough to choose between the two: false leads to
        // UpdateAvailable and true to AwaitingInstall, even with no check started.
        case UpdateState::Kind::UpdateAvailable:
            updates.found(state.version(), false);
            break;
        case UpdateState::Kind::AwaitingInstall:
            updates.found(state.version(), true);
            break;
        // The table's 0.5 is reached with 1 of 2. The update is found first, as the state takes
        // its version from there; otherwise it would read "update".
        case UpdateState::Kind::Downloading:
            updates.found(state.version(), true);
            updates.driver().showDownloadDidReceiveExpectedContentLength(2);
            updates.driver().showDownloadDidReceiveDataOfLength(1);
            break;
        case UpdateState::Kind::Installing:
            // Here too the version has to be known before the extraction starts.
            updates.found(state.version(), true);
            updates.driver().showDownloadDidStartExtractingUpdate();
            break;
        case UpdateState::Kind::Failed:
            updates.driver().showUpdaterError(state.message(), [] {});
            break;
        // Nothing to do: a manager freshly started is up to date.
        case UpdateState::Kind::UpToDate:
            break;
        case UpdateState::Kind::Checking:
            updates.userCheck();
            break;
        }
        // Shows that the calls above did reach the wanted state, as the answer about being busy
        // would otherwise prove little.
        QCOMPARE(updates.service->state(), state);
        QCOMPARE(updates.service->isBusy(), busy);
        // A running session makes the manager busy by itself, in the idle states as well.
        updates.fake->setSessionInProgress(true);
        QVERIFY(updates.service->isBusy());
    }

    // The next check is the last one plus the interval, so it has a time only when there was a
    // last check. Intervals are in seconds, and "hour" and "minute" take an s unless their number
    // is 1.
    void statusText_data() {
        QTest::addColumn<QDateTime>("lastCheck");
        QTest::addColumn<double>("interval");
        QTest::addColumn<QString>("expected");
        // Made in UTC, and the expected texts show the same hour, unshifted.
        const QDateTime nine(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
        QTest::newRow("never checked")
            << QDateTime() << 3600.0
            << QStringLiteral("Last checked: not checked yet\nChecks: every 1 hour\n"
                              "Next check: scheduled by Sparkle");
        QTest::newRow("hourly") << nine << 3600.0
                                << QStringLiteral("Last checked: 9:00 AM\nChecks: every 1 hour\n"
                                                  "Next check: 10:00 AM");
        // 5400 s are 1 hour and 30 minutes, and 9:00 plus that is 10:30. In the hourly row the
        // minutes are 0 and are left out.
        QTest::newRow("hours and minutes")
            << nine << 5400.0
            << QStringLiteral("Last checked: 9:00 AM\nChecks: every 1 hour, 30 minutes\n"
                              "Next check: 10:30 AM");
        // 86400 s are given as 24 hours, not as a day. The next check falls on the following day
        // but reads 9:00 AM like the last one, as the text has no date.
        QTest::newRow("a day") << nine << 86400.0
                               << QStringLiteral("Last checked: 9:00 AM\nChecks: every 24 hours\n"
                                                 "Next check: 9:00 AM");
        // 9:00 plus 4 hours is 13:00, which also tests the afternoon form. With no full hour in 60
        // s, only the minute is named.
        QTest::newRow("minutes only")
            << nine.addSecs(4 * 3600) << 60.0
            << QStringLiteral("Last checked: 1:00 PM\nChecks: every 1 minute\n"
                              "Next check: 1:01 PM");
        // With nothing to count, the minutes are still named, as 0, so the line never ends after
        // "every".
        QTest::newRow("no interval")
            << nine << 0.0
            << QStringLiteral("Last checked: 9:00 AM\nChecks: every 0 minutes\n"
                              "Next check: 9:00 AM");
        // NaN can't be split into hours and minutes, so a fixed word takes their place.
        QTest::newRow("unformattable interval")
            << QDateTime() << std::nan("")
            << QStringLiteral("Last checked: not checked yet\nChecks: every hourly\n"
                              "Next check: scheduled by Sparkle");
    }

    void statusText() {
        QFETCH(QDateTime, lastCheck);
        QFETCH(double, interval);
        QFETCH(QString, expected);
        Updates updates([&](Orv::FakeUpdateFramework& fake) {
            // An invalid date in the table stands for no check so far, which the fake takes as
            // nullopt.
            fake.setLastUpdateCheckDate(lastCheck.isValid() ? std::optional(lastCheck)
                                                            : std::nullopt);
            fake.setUpdateCheckInterval(interval);
        });
        QCOMPARE(updates.service->updateStatusText(), expected);
    }

    // Kind and tone travel as int, since only UpdateState is declared as a metatype here; the test
    // casts the pill's values in the same way.
    void pill_data() {
        QTest::addColumn<UpdateState>("state");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        const QString v = QStringLiteral("2.0");
        auto row = [](const char* name, const UpdateState& state, Pill::Kind kind, const char* text,
                      Pill::Tone tone) {
            QTest::newRow(name) << state << int(kind) << QString::fromUtf8(text) << int(tone);
        };
        row("update available", UpdateState::updateAvailable(v), Pill::Kind::InstallButton, "v2.0",
            Pill::Tone::Green);
        row("awaiting install", UpdateState::awaitingInstall(v), Pill::Kind::StatusPill,
            "v2.0 ready", Pill::Tone::Green);
        // Unknown progress gives dots, whereas the row below, at 0.0, gives "0%".
        row("downloading, size unknown", UpdateState::downloading(v, std::nullopt),
            Pill::Kind::StatusPill, "downloading...", Pill::Tone::Green);
        row("downloading 0", UpdateState::downloading(v, 0.0), Pill::Kind::StatusPill,
            "downloading 0%", Pill::Tone::Green);
        // The percentage is cut off, not rounded: 45.7 becomes 45.
        row("downloading, truncated", UpdateState::downloading(v, 0.457), Pill::Kind::StatusPill,
            "downloading 45%", Pill::Tone::Green);
        // Thanks to the cutting, 99.9 stays at 99, and 100% shows only once the progress is 1.0.
        row("downloading, almost done", UpdateState::downloading(v, 0.999), Pill::Kind::StatusPill,
            "downloading 99%", Pill::Tone::Green);
        row("downloading, done", UpdateState::downloading(v, 1.0), Pill::Kind::StatusPill,
            "downloading 100%", Pill::Tone::Green);
        row("installing", UpdateState::installing(v), Pill::Kind::StatusPill, "installing...",
            Pill::Tone::Orange);
        row("failed", UpdateState::failed(QStringLiteral("offline")), Pill::Kind::ErrorPill,
            "update error", Pill::Tone::Red);
        row("up to date", UpdateState::upToDate(), Pill::Kind::Hidden, "", Pill::Tone::Secondary);
        row("checking", UpdateState::checking(), Pill::Kind::StatusPill, "checking...",
            Pill::Tone::Secondary);
    }

    void pill() {
        QFETCH(UpdateState, state);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, tone);
        const QString status = QStringLiteral("Last checked: 9:00 AM\nChecks: every 1 hour\n"
                                              "Next check: 10:00 AM");
        const Pill pill = Pill::forState(state, status);
        QCOMPARE(int(pill.kind), kind);
        QCOMPARE(pill.text, text);
        QCOMPARE(int(pill.tone), tone);
        // An error's tool tip puts the message first, then an empty line, then the status text.
        // The other visible pills carry the status text alone, and nothing is asked of a hidden
        // one.
        if (pill.kind == Pill::Kind::ErrorPill)
            QCOMPARE(pill.toolTip, state.message() + QStringLiteral("\n\n") + status);
        else if (pill.kind != Pill::Kind::Hidden)
            QCOMPARE(pill.toolTip, status);
    }

    void state_equalityComparesPayloads() {
        const QString v = QStringLiteral("2.0");
        QCOMPARE(UpdateState::downloading(v, std::nullopt),
                 UpdateState::downloading(v, std::nullopt));
        // Unknown and 0.0 must differ: otherwise learning the size of a download would not count
        // as a change, and the pill would keep its dots.
        QVERIFY(UpdateState::downloading(v, std::nullopt) != UpdateState::downloading(v, 0.0));
        QVERIFY(UpdateState::downloading(v, 0.5) != UpdateState::downloading(v, 0.25));
        // The same version in both, so only the kind can tell them apart.
        QVERIFY(UpdateState::awaitingInstall(v) != UpdateState::updateAvailable(v));
        QVERIFY(UpdateState::installing(v) != UpdateState::installing(QStringLiteral("2.1")));
        // A state made without arguments is the up-to-date one, so a default never reads as busy
        // or failed.
        QCOMPARE(UpdateState(), UpdateState::upToDate());
    }

    void stateChanged_onlyOnRealChanges() {
        Updates updates;
        QSignalSpy spy(updates.service.get(), &Orv::UpdateManager::stateChanged);
        updates.found(QStringLiteral("2.0"), true);
        updates.driver().showDownloadDidReceiveExpectedContentLength(1000);
        // 0 of 1000 is still 0.0, so the state equals the one before and no signal is sent.
        updates.driver().showDownloadDidReceiveDataOfLength(0);
        updates.driver().showDownloadDidStartExtractingUpdate();
        // The installing state holds no progress, so extraction reports leave it as it is.
        updates.driver().showExtractionReceivedProgress(0.5);
        QCOMPARE(spy.count(), 3); // awaiting install, downloading 0, installing
    }
};

// The class is declared in a .cpp file, so the moc output included below has to be part of this
// same unit for its slots to be found.
ORV_TEST_MAIN(UpdateManagerTest)
#include "tst_UpdateManager.moc"
