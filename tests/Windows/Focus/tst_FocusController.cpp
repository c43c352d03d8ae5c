// SPDX-License-Identifier: GPL-3.0-or-later
// The focus engine over an in-memory desktop: what it stores, when the
// panels show, the refresh timer, the activation and the centring.

#include "EventLoop.h"
#include "FocusDesktop.h"
#include "OrvTest.h"

#include <cmath>
#include <limits>

using namespace Orv;
using namespace std::chrono_literals;
using namespace Orv::Testing;

namespace {

// Drives the focus controller over fakes and checks what it leaves behind: the stored record, the
// counts kept by the recording panels, and the requests made to applications and windows. A test
// builds a fresh Desktop, acts through the controller or by changing the fakes, and compares. Time
// moves when a test advances the fake clock, while posted work runs at runPostedEvents(), so the
// two are separate steps. Several tests drain that queue first to get a steady refresh count. This
// helper turns a listed application into the target that enterFocus() takes.
FocusTarget targetOf(const RunningApp& app) {
    return {app.desktopID, app.pid, app.name};
}

// The four strengths: the setter and the field it stores.
struct Strength {
    // Member pointers let one test body serve all four settings: the setter is called through the
    // controller, and the field is read back from the stored record.
    void (FocusController::*setter)(double);
    double FocusSettings::*field;
};
// Indexes into `strengths`, carried by the data table as plain ints. The array order must match:
// with two entries swapped, a blur value would be checked against the dim limit.
constexpr int dim = 0, blur = 1, wash = 2, grain = 3;
const Strength strengths[] = {
    {&FocusController::setDimOpacity, &FocusSettings::dimOpacity},
    {&FocusController::setBlurOpacity, &FocusSettings::blurOpacity},
    {&FocusController::setWashOpacity, &FocusSettings::washOpacity},
    {&FocusController::setGrainOpacity, &FocusSettings::grainOpacity},
};

using OptionalRect = std::optional<QRectF>;
using OptionalApp = std::optional<RunningApp>;

} // namespace

Q_DECLARE_METATYPE(OptionalRect)
Q_DECLARE_METATYPE(OptionalApp)
Q_DECLARE_METATYPE(FakeAppWindows::FrameResponse)

class FocusControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settersStoreTheLimitedValueAndRefresh_data() {
        QTest::addColumn<int>("strength");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("stored");
        // The rows pin the upper limits: 0.5 for dim and wash, 0.4 for grain, 1 for blur. Below
        // the range the value becomes 0, so -1 is stored as 0.
        QTest::newRow("dim 0.9") << dim << 0.9 << 0.5;
        QTest::newRow("dim -1") << dim << -1.0 << 0.0;
        QTest::newRow("dim 0.3") << dim << 0.3 << 0.3;
        QTest::newRow("grain 0.41") << grain << 0.41 << 0.4;
        QTest::newRow("blur 2") << blur << 2.0 << 1.0;
        QTest::newRow("wash 0.7") << wash << 0.7 << 0.5;
        QTest::newRow("wash 0") << wash << 0.0 << 0.0;
        // Comparisons with NaN are false, so the result of a plain clamp would depend on how it is
        // written; 0 is required here. Infinity is simply too large and gives grain's upper limit.
        QTest::newRow("blur: not a number")
            << blur << std::numeric_limits<double>::quiet_NaN() << 0.0;
        QTest::newRow("grain: infinite") << grain << std::numeric_limits<double>::infinity() << 0.4;
    }
    void settersStoreTheLimitedValueAndRefresh() {
        QFETCH(int, strength);
        QFETCH(double, value);
        QFETCH(double, stored);
        const Strength& tuned = strengths[strength];
        // The single write expected below needs a stored value that differs from the fresh
        // record's, since storing an equal value writes nothing.
        Desktop desktop;
        (desktop.controller.*tuned.setter)(value);
        QCOMPARE(desktop.focus().*tuned.field, stored);
        QCOMPARE(desktop.writes, 1);
        // refreshes() adds applies and tear-downs, so a refresh counts even while no panels show.
        QCOMPARE(desktop.panels.refreshes(), 1);
        // The same value again writes nothing and still refreshes.
        (desktop.controller.*tuned.setter)(value);
        QCOMPARE(desktop.writes, 1);
        QCOMPARE(desktop.panels.refreshes(), 2);
    }

    // The new looks reach the panels while the mode shows.
    void aNewLookReachesThePanels() {
        Desktop desktop;
        desktop.controller.enterFocus(targetOf(desktop.editor));
        desktop.controller.setDimOpacity(0.4);
        QCOMPARE(desktop.panels.lastSettings.dimOpacity, 0.4);
        QCOMPARE(desktop.panels.lastScreens, desktop.screens.screens());
        // Two applies with the panels already up make one fade in: the new look has to reach them
        // without a tear-down in between.
        QCOMPARE(desktop.panels.fadeIns, 1);
    }

    void centringTakesEffectAtTheNextEntry() {
        Desktop desktop;
        desktop.controller.enterFocus(targetOf(desktop.editor));
        const int refreshes = desktop.panels.refreshes();
        // Unlike the strength setters, this one causes no refresh, neither at once nor on a later
        // turn, and it leaves the window of the running session where it is.
        desktop.controller.setCenterFocusedWindow(true);
        QVERIFY(desktop.focus().centerFocusedWindow);
        runPostedEvents();
        QCOMPARE(desktop.panels.refreshes(), refreshes);
        QVERIFY(desktop.appWindows.frameRequests().isEmpty());
        // Entering again for the same application picks the option up. The editor's window is
        // still in the corner, so one move is requested.
        desktop.controller.enterFocus(targetOf(desktop.editor));
        QCOMPARE(desktop.appWindows.frameRequests().size(), 1);
    }

    void focusFrontmostAppNeedsAnotherNamedApplication_data() {
        QTest::addColumn<OptionalApp>("frontmost");
        QTest::addColumn<bool>("entered");
        const RunningApp editor = Desktop::app(501, editorID, QStringLiteral("Editor"), 41);
        RunningApp nameless = editor;
        nameless.name.clear();
        RunningApp orv = editor;
        // The pid alone marks this as Orv. Name and desktop id are still the editor's, so a check
        // on either of those would let it in.
        orv.pid = qint32(ownPid);
        QTest::newRow("none") << OptionalApp() << false;
        QTest::newRow("Orv") << std::optional(orv) << false;
        QTest::newRow("without a name") << std::optional(nameless) << false;
        QTest::newRow("the editor") << std::optional(editor) << true;
    }
    void focusFrontmostAppNeedsAnotherNamedApplication() {
        QFETCH(OptionalApp, frontmost);
        QFETCH(bool, entered);
        Desktop desktop;
        desktop.appWindows.setFrontmostApp(frontmost);
        QCOMPARE(desktop.controller.focusFrontmostApp(), entered);
        // A refusal must leave no trace: no write, no timer, no panels. On success all three are
        // there when the call returns, before any posted events run.
        QCOMPARE(desktop.writes, entered ? 1 : 0);
        QCOMPARE(desktop.controller.isRefreshTimerRunning(), entered);
        QCOMPARE(desktop.panels.fadeIns, entered ? 1 : 0);
        if (!entered)
            return;
        QCOMPARE(desktop.focus().targetBundleIdentifier, std::optional(editorID));
        QCOMPARE(desktop.focus().targetProcessIdentifier, std::optional<qint32>(501));
        QCOMPARE(desktop.focus().targetName, std::optional(QStringLiteral("Editor")));
    }

    // A target without a desktop entry is stored without a desktop id.
    void aTargetWithoutADesktopEntryStoresNone() {
        Desktop desktop;
        // The empty desktop id has to end up as nullopt and not as an empty string, which leaves
        // the pid to identify the target.
        RunningApp tool = Desktop::app(503, {}, QStringLiteral("tool"), 43);
        desktop.appWindows.setFrontmostApp(tool);
        QVERIFY(desktop.controller.focusFrontmostApp());
        QCOMPARE(desktop.focus().targetBundleIdentifier, std::nullopt);
        QCOMPARE(desktop.focus().targetProcessIdentifier, std::optional<qint32>(503));
    }

    void enteringStoresShowsAndActivates() {
        Desktop desktop;
        desktop.eventTime.time = 4242;
        desktop.controller.enterFocus(targetOf(desktop.editor));
        QVERIFY(desktop.focus().enabled);
        QCOMPARE(desktop.writes, 1);
        QCOMPARE(desktop.panels.fadeIns, 1);
        QVERIFY(desktop.controller.isRefreshTimerRunning());
        QCOMPARE(desktop.runningApps.activations(), QList<QList<quint32>>{{41}});
        // Centring is off: nothing moved.
        QVERIFY(desktop.appWindows.frameRequests().isEmpty());
    }

    void enteringForAnotherApplicationWhileOn() {
        Desktop desktop;
        desktop.controller.setCenterFocusedWindow(true);
        desktop.controller.enterFocus(targetOf(desktop.editor));
        QVERIFY(desktop.controller.centeredWindowPlacement());
        // Centring has put the editor at (520, 322.5). Keeping that frame lets the later check
        // show that the switch does not send it back to (0, 70).
        const QRectF centred = desktop.frameOf(41);
        desktop.controller.enterFocus(targetOf(desktop.terminal));
        QCOMPARE(desktop.focus().targetBundleIdentifier, std::optional(terminalID));
        QCOMPARE(desktop.focus().targetProcessIdentifier, std::optional<qint32>(502));
        // The editor's placement is forgotten, not undone; the terminal's
        // window was already in the middle.
        QVERIFY(!desktop.controller.centeredWindowPlacement());
        QCOMPARE(desktop.frameOf(41), centred);
        QCOMPARE(desktop.appWindows.frameRequests().size(), 1);
        // The panels stayed up; the new target was activated.
        QCOMPARE(desktop.panels.fadeIns, 1);
        QCOMPARE(desktop.panels.fadeOuts, 0);
        QCOMPARE(desktop.runningApps.activations().last(), QList<quint32>{42});
        // One timer: one refresh per tick.
        runPostedEvents();
        // Read after the queue is drained, or a refresh still pending from the entries could be
        // counted as part of the tick.
        const int refreshes = desktop.panels.refreshes();
        desktop.clock.advance(FocusController::refreshInterval);
        runPostedEvents();
        QCOMPARE(desktop.panels.refreshes(), refreshes + 1);
        // The editor's placement is forgotten and none was made for the terminal, so leaving has
        // nothing to restore and the count stays at the first entry's one move.
        desktop.controller.disableFocus();
        QCOMPARE(desktop.appWindows.frameRequests().size(), 1);
    }

    void enteringTwiceForOneApplication() {
        Desktop desktop;
        desktop.controller.setCenterFocusedWindow(true);
        // Turning centring on is a change of its own, so the count starts after it. The first
        // entry then stores the target, and the second finds an equal record.
        const int writesBefore = desktop.writes;
        desktop.controller.enterFocus(targetOf(desktop.editor));
        desktop.controller.enterFocus(targetOf(desktop.editor));
        QCOMPARE(desktop.writes, writesBefore + 1);
        // Already centred: not moved again, and the first placement is forgotten.
        QCOMPARE(desktop.appWindows.frameRequests().size(), 1);
        QVERIFY(!desktop.controller.centeredWindowPlacement());
        desktop.controller.disableFocus();
        QCOMPARE(desktop.appWindows.frameRequests().size(), 1);
    }

    void disablingWhenOffChangesNothing() {
        Desktop desktop;
        desktop.controller.disableFocus();
        QCOMPARE(desktop.writes, 0);
        // A tear-down is allowed here; it counts as a fade out only if panels were up.
        QCOMPARE(desktop.panels.fadeOuts, 0);
        QVERIFY(!desktop.controller.isRefreshTimerRunning());
    }

    void disablingClearsTheTargetStopsTheTimerAndRetiresThePanels() {
        Desktop desktop;
        desktop.controller.enterFocus(targetOf(desktop.editor));
        runPostedEvents();
        desktop.controller.disableFocus();
        QVERIFY(!desktop.focus().enabled);
        QCOMPARE(desktop.focus().targetBundleIdentifier, std::nullopt);
        QCOMPARE(desktop.focus().targetProcessIdentifier, std::nullopt);
        QCOMPARE(desktop.focus().targetName, std::nullopt);
        QCOMPARE(desktop.panels.fadeOuts, 1);
        QVERIFY(!desktop.controller.isRefreshTimerRunning());
        // Read before any posted events run, so a refresh left queued by the exit would be caught
        // as well as one from a timer tick.
        const int refreshes = desktop.panels.refreshes();
        desktop.clock.advance(5 * FocusController::refreshInterval);
        runPostedEvents();
        QCOMPARE(desktop.panels.refreshes(), refreshes);
    }

    void observesOnceHoweverOftenStarted() {
        Desktop desktop;
        desktop.controller.startObserving();
        desktop.controller.startObserving();
        // Gives the number of refreshes an event causes on a later turn, or -1 if one already ran
        // inside the event. A doubled connection could make it 2.
        const auto refreshesAfter = [&desktop](const std::function<void()>& event) {
            const int before = desktop.panels.refreshes();
            event();
            // Never inside the signal: on a later turn.
            if (desktop.panels.refreshes() != before)
                return -1;
            runPostedEvents();
            return desktop.panels.refreshes() - before;
        };
        // Three separate sources are watched: the frontmost application, applications ending, and
        // the screens. The mode is off throughout, so a refresh does not need a target to happen.
        QCOMPARE(refreshesAfter([&] { desktop.appWindows.setFrontmostApp(desktop.terminal); }), 1);
        QCOMPARE(refreshesAfter([&] { Q_EMIT desktop.appWindows.applicationTerminated(501); }), 1);
        QCOMPARE(refreshesAfter([&] { desktop.screens.setScreens({}); }), 1);
    }

    void aTickRefreshesOnALaterTurn() {
        Desktop desktop;
        desktop.controller.enterFocus(targetOf(desktop.editor));
        runPostedEvents();
        const int refreshes = desktop.panels.refreshes();
        desktop.clock.advance(FocusController::refreshInterval - 1ms);
        runPostedEvents();
        QCOMPARE(desktop.panels.refreshes(), refreshes);
        // This millisecond completes the interval and the timer fires, but the refresh is merely
        // posted: the count holds until runPostedEvents().
        desktop.clock.advance(1ms);
        QCOMPARE(desktop.panels.refreshes(), refreshes);
        runPostedEvents();
        QCOMPARE(desktop.panels.refreshes(), refreshes + 1);
        desktop.clock.advance(FocusController::refreshInterval);
        runPostedEvents();
        QCOMPARE(desktop.panels.refreshes(), refreshes + 2);
    }

    // The target quits: the panels go, the mode and the timer stay; it
    // comes back (a new pid, the same desktop id): new panels fade in.
    void theTimerRunsWhileTheModeWaits() {
        Desktop desktop;
        desktop.controller.enterFocus(targetOf(desktop.editor));
        runPostedEvents();
        // The application and its window 41 both leave, so the next tick finds nothing of the
        // target to show panels for.
        desktop.runningApps.setRunningApps({desktop.terminal});
        desktop.appWindows.setWindows({desktop.terminalWindow});
        desktop.clock.advance(FocusController::refreshInterval);
        runPostedEvents();
        QCOMPARE(desktop.panels.fadeOuts, 1);
        QVERIFY(desktop.focus().enabled);
        QVERIFY(desktop.controller.isRefreshTimerRunning());

        const RunningApp relaunched = Desktop::app(511, editorID, QStringLiteral("Editor"), 51);
        desktop.runningApps.setRunningApps({desktop.terminal, relaunched});
        desktop.appWindows.setWindows(
            {Desktop::window(51, relaunched, QRectF(0, 70, 400, 300)), desktop.terminalWindow});
        desktop.clock.advance(FocusController::refreshInterval);
        runPostedEvents();
        QCOMPARE(desktop.panels.fadeIns, 2);
        // The one write is the entry's. The record still holds pid 501 while the editor now runs
        // as 511, so it was matched by desktop id and the new pid was not stored.
        QCOMPARE(desktop.writes, 1);
    }

    // The launch of a mode left on, its target not running: nothing shows,
    // nothing is written or activated, until the target has a window.
    void aLaunchWaitsForTheStoredTarget() {
        Desktop desktop;
        SettingsRecord stored = desktop.settings.record();
        stored.focus.enabled = true;
        stored.focus.targetBundleIdentifier = editorID;
        stored.focus.targetProcessIdentifier = 499;
        desktop.settings.setRecord(stored);
        // Storing the record above raised the count; from here on it shows what the controller
        // itself writes.
        desktop.writes = 0;
        desktop.runningApps.setRunningApps({desktop.terminal});
        desktop.appWindows.setWindows({desktop.terminalWindow});

        // The fakes were changed before observing began, so those changes queue no refresh. The
        // timer is started twice below to show that a second start does not add a second timer.
        desktop.controller.startObserving();
        desktop.controller.refresh();
        desktop.controller.startRefreshTimer();
        desktop.controller.startRefreshTimer();
        runPostedEvents();
        desktop.clock.advance(FocusController::refreshInterval);
        runPostedEvents();
        QCOMPARE(desktop.panels.applies, 0);
        // One refresh comes from the direct call and one from the tick. As nothing was applied,
        // both were tear-downs.
        QCOMPARE(desktop.panels.refreshes(), 2);

        desktop.runningApps.setRunningApps({desktop.terminal, desktop.editor});
        desktop.appWindows.setWindows({desktop.editorWindow, desktop.terminalWindow});
        desktop.clock.advance(FocusController::refreshInterval);
        runPostedEvents();
        QCOMPARE(desktop.panels.fadeIns, 1);
        // The editor is found although it runs as 501 and the record says 499. Showing its panels
        // is a plain refresh: storing, activating and centring are left to enterFocus().
        QCOMPARE(desktop.writes, 0);
        QVERIFY(desktop.runningApps.activations().isEmpty());
        QVERIFY(desktop.appWindows.frameRequests().isEmpty());
    }

    // A stored pid now held by another application is no target: no panels
    // for its windows, and it is not activated.
    void aReusedPidIsNotTheTarget() {
        Desktop desktop;
        desktop.runningApps.setRunningApps({desktop.terminal});
        desktop.appWindows.setWindows({desktop.terminalWindow});
        // Pid 502 is running, but as the terminal, while the target names the editor's desktop id.
        // With the ids different, the equal pid does not count. The mode is still stored as on and
        // waits for the editor.
        desktop.controller.enterFocus({editorID, desktop.terminal.pid, QStringLiteral("Editor")});
        QVERIFY(desktop.focus().enabled);
        QCOMPARE(desktop.panels.applies, 0);
        QVERIFY(desktop.runningApps.activations().isEmpty());
    }

    // Orv's own windows never make the target show.
    void orvsOwnWindowsNeverCount() {
        Desktop desktop;
        // Orv is listed as running with a window over the whole screen, and the target names its
        // pid. Without the rule that leaves out its own pid, the panels would show.
        const RunningApp orv = Desktop::app(qint32(ownPid), {}, QStringLiteral("Orv"), 60);
        desktop.runningApps.setRunningApps({orv});
        desktop.appWindows.setWindows({Desktop::window(60, orv, QRectF(0, 0, 1440, 900))});
        desktop.controller.enterFocus({std::nullopt, qint32(ownPid), QStringLiteral("Orv")});
        QCOMPARE(desktop.panels.applies, 0);
        QVERIFY(desktop.controller.onScreenWindowFrames(desktop.focus()).isEmpty());
    }

    void centresOnEntryAndRestoresOnExit_data() {
        // `asked` says whether entry requests a move, `centred` holds the frame of a remembered
        // placement or nothing, and `afterExit` is where the window ends. The first two are
        // separate because a requested move can be refused.
        QTest::addColumn<QRectF>("start");
        QTest::addColumn<FakeAppWindows::FrameResponse>("response");
        QTest::addColumn<bool>("exitsBeforeTheAnswer");
        QTest::addColumn<QPointF>("draggedBy");
        QTest::addColumn<bool>("restoreOnExit");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<OptionalRect>("centred");
        QTest::addColumn<QRectF>("afterExit");
        using Response = FakeAppWindows::FrameResponse;
        // The visible frame is 1440 × 805 from y = 70, so its middle is (720, 472.5). A window of
        // 400 × 300 centred there starts at 720 - 200 = 520 and 472.5 - 150 = 322.5.
        const QRectF corner(0, 70, 400, 300);
        const QRectF middle(520, 322.5, 400, 300);
        // This window's middle is (760, 510), 40 and 37.5 points off, which is near enough to
        // leave it alone.
        QTest::newRow("within 80 points and inside: not moved")
            << QRectF(560, 360, 400, 300) << Response::Succeeds << false << QPointF() << true
            << false << OptionalRect() << QRectF(560, 360, 400, 300);
        // The middle, (720, 410), is just 62.5 points off, but the window starts at y = 60,
        // outside the visible frame that starts at 70. It is moved to 472.5 - 350 = 122.5.
        QTest::newRow("near the centre but under the dock")
            << QRectF(520, 60, 400, 700) << Response::Succeeds << false << QPointF() << true << true
            << OptionalRect(QRectF(520, 122.5, 400, 700)) << QRectF(520, 60, 400, 700);
        // Wider than the 1440 screen, so no position would fit it and no move is requested.
        QTest::newRow("2000 wide: not moved")
            << QRectF(0, 70, 2000, 300) << Response::Succeeds << false << QPointF() << true << false
            << OptionalRect() << QRectF(0, 70, 2000, 300);
        QTest::newRow("left alone: back on exit")
            << corner << Response::Succeeds << false << QPointF() << true << true
            << OptionalRect(middle) << corner;
        // A shift of 2 points on both axes still counts as left alone. In the next row, 4 points
        // on one axis count as a new placement, which the exit must not undo.
        QTest::newRow("dragged 2 points: back on exit")
            << corner << Response::Succeeds << false << QPointF(2, -2) << true << true
            << OptionalRect(middle) << corner;
        QTest::newRow("dragged 4 points: stays")
            << corner << Response::Succeeds << false << QPointF(4, 0) << true << true
            << OptionalRect(middle) << middle.translated(4, 0);
        QTest::newRow("restore off: stays") << corner << Response::Succeeds << false << QPointF()
                                            << false << true << OptionalRect(middle) << middle;
        QTest::newRow("the move refused: nothing remembered")
            << corner << Response::Fails << false << QPointF() << true << true << OptionalRect()
            << corner;
        // The move lands after the exit. Its late answer must not record a placement, because the
        // session it belonged to is over; the window stays in the middle.
        QTest::newRow("left before the move answered: nothing remembered")
            << corner << Response::Succeeds << true << QPointF() << true << true << OptionalRect()
            << middle;
    }
    void centresOnEntryAndRestoresOnExit() {
        QFETCH(QRectF, start);
        QFETCH(FakeAppWindows::FrameResponse, response);
        QFETCH(bool, exitsBeforeTheAnswer);
        QFETCH(QPointF, draggedBy);
        QFETCH(bool, restoreOnExit);
        QFETCH(bool, asked);
        QFETCH(OptionalRect, centred);
        QFETCH(QRectF, afterExit);
        Desktop desktop;
        // Replaces both default windows, so the frame under test is the one window centring can
        // pick.
        desktop.appWindows.setWindows({Desktop::window(41, desktop.editor, start)});
        desktop.appWindows.setFrameResponse(response);
        SettingsRecord record = desktop.settings.record();
        record.focus.centerFocusedWindow = true;
        record.focus.restoreWindowFrameOnExit = restoreOnExit;
        desktop.settings.setRecord(record);
        // In the other rows the answer arrives inside enterFocus(), which is why the placement can
        // be checked right after it.
        if (exitsBeforeTheAnswer)
            desktop.appWindows.setFrameDelay(&desktop.clock, 100ms);

        desktop.controller.enterFocus(targetOf(desktop.editor));
        const auto& requests = desktop.appWindows.frameRequests();
        QCOMPARE(requests.size(), asked ? 1 : 0);
        if (asked && !exitsBeforeTheAnswer) {
            // Centring changes the position and leaves the size alone.
            QCOMPARE(requests.first().withSize, false);
            QCOMPARE(desktop.controller.centeredWindowPlacement().has_value(), bool(centred));
        }
        if (centred && !exitsBeforeTheAnswer) {
            QCOMPARE(requests.first().frame, *centred);
            QCOMPARE(desktop.frameOf(41), *centred);
        }
        desktop.moveWindow(41, draggedBy);

        desktop.controller.disableFocus();
        if (exitsBeforeTheAnswer) {
            desktop.clock.advance(100ms);
            runPostedEvents();
            QVERIFY(!desktop.controller.centeredWindowPlacement());
        }
        QVERIFY(!desktop.controller.centeredWindowPlacement());
        QCOMPARE(desktop.frameOf(41), afterExit);
        // A second request is the restore, made in the rows where the window goes back. Unlike
        // centring it sets the size too, so the whole earlier frame returns.
        if (requests.size() == 2)
            QCOMPARE(requests.last().withSize, true);
    }
};

ORV_TEST_MAIN(FocusControllerTest)
#include "tst_FocusController.moc"
