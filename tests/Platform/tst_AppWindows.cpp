// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion to the top-left space other programs' windows are placed
// in, and the in-memory window layer the features are tested with.

#include "OrvTest.h"
#include "Platform/AppWindows.h"
#include "Platform/fake/FakeAppWindows.h"
#include "Platform/fake/FakeProcessReader.h"

#include <QCoro/QCoroTask>

using namespace Orv;

namespace {

// Checks two things the window features rest on: the flip between a space whose y grows upwards
// and one measured down from the primary screen's top, and the fake window layer. The conversion
// is tried in both directions on each row. The fake is driven with scripted responses and process
// readings, and its outcome, window frames and request record are compared.
constexpr uint ownUid = 1000;

// The visible frame runs from y 70 to 1055, which leaves 25 free below the top edge at 1080.
const ScreenDescription primary{std::nullopt, QRectF(0, 0, 1920, 1080), QRectF(0, 70, 1920, 985)};
const ScreenDescription beside{std::nullopt, QRectF(1920, 0, 2560, 1440),
                               QRectF(1920, 0, 2560, 1415)};

AppWindow window(quint32 id, qint32 pid, QRectF frame) {
    AppWindow listed;
    listed.id = id;
    listed.pid = pid;
    listed.title = u"Window %1"_qs.arg(id);
    listed.frame = frame;
    return listed;
}

} // namespace

// Lets the data table store this type as a column and fetch it back.
Q_DECLARE_METATYPE(FakeAppWindows::FrameResponse)

class AppWindowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void convertsThroughThePrimaryScreensTop_data() {
        QTest::addColumn<QList<ScreenDescription>>("screens");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QRectF>("topLeftFrame");
        QTest::newRow("a visible frame on the primary")
            << QList{primary} << primary.visibleFrame << QRectF(0, 25, 1920, 985);
        // The primary's top at 1080 is used for this screen too: 1080 - (0 + 1415) = -335, so a
        // frame reaching above the primary gets a negative y.
        QTest::newRow("the visible frame of a taller screen beside it")
            << QList{primary, beside} << beside.visibleFrame << QRectF(1920, -335, 2560, 1415);
        // 1080 - (70.25 + 985) = 24.75, with no rounding to whole pixels.
        QTest::newRow("fractions stay") << QList{primary} << QRectF(666.5, 70.25, 333.25, 985)
                                        << QRectF(666.5, 24.75, 333.25, 985);
        QTest::newRow("no screens: unchanged")
            << QList<ScreenDescription>{} << QRectF(10, 20, 30, 40) << QRectF(10, 20, 30, 40);
    }
    void convertsThroughThePrimaryScreensTop() {
        QFETCH(QList<ScreenDescription>, screens);
        QFETCH(QRectF, frame);
        QFETCH(QRectF, topLeftFrame);
        QCOMPARE(toAccessibilitySpace(frame, screens), topLeftFrame);
        // The way back must restore the same frame, so a frame can pass through both spaces
        // without drifting.
        QCOMPARE(fromAccessibilitySpace(topLeftFrame, screens), frame);
    }

    // The fake answers as scripted, moves its window accordingly, and holds
    // every request to the re-check the real layer makes.
    void fakeFrameRequestsAnswerAsScripted_data() {
        QTest::addColumn<FakeAppWindows::FrameResponse>("response");
        QTest::addColumn<bool>("withSize");
        QTest::addColumn<quint64>("startTimeNow");
        QTest::addColumn<quint32>("windowID");
        QTest::addColumn<FrameOutcome>("outcome");
        QTest::addColumn<QRectF>("frameAfter");
        const QRectF before(100, 100, 400, 300);
        const QRectF asked(0, 70, 960, 985);
        using Response = FakeAppWindows::FrameResponse;
        QTest::newRow("succeeds") << Response::Succeeds << true << quint64(10) << 7u
                                  << FrameOutcome{true, true} << asked;
        // With no size asked for, the outcome still reports the size as fine, though the window
        // keeps its 400 × 300.
        QTest::newRow("position only")
            << Response::Succeeds << false << quint64(10) << 7u << FrameOutcome{true, true}
            << QRectF(asked.topLeft(), before.size());
        QTest::newRow("refuses the size")
            << Response::RefusesSize << true << quint64(10) << 7u << FrameOutcome{true, false}
            << QRectF(asked.topLeft(), before.size());
        QTest::newRow("fails") << Response::Fails << true << quint64(10) << 7u
                               << FrameOutcome{false, false} << before;
        // The request names start time 10 but the reading says 11, so nothing moves and both parts
        // of the outcome stay at their defaults.
        QTest::newRow("pid taken by another process")
            << Response::Succeeds << true << quint64(11) << 7u << FrameOutcome{} << before;
        // Window 8 belongs to pid 200 while the request names pid 100; the process itself passes
        // the check, but the window is not its own.
        QTest::newRow("another process's window")
            << Response::Succeeds << true << quint64(10) << 8u << FrameOutcome{} << before;
    }
    void fakeFrameRequestsAnswerAsScripted() {
        QFETCH(FakeAppWindows::FrameResponse, response);
        QFETCH(bool, withSize);
        QFETCH(quint64, startTimeNow);
        QFETCH(quint32, windowID);
        QFETCH(FrameOutcome, outcome);
        QFETCH(QRectF, frameAfter);
        FakeProcessReader reader;
        reader.set(100, {startTimeNow, ownUid, {}});
        reader.set(200, {20, ownUid, {}});
        FakeAppWindows windows(reader, ownUid);
        windows.setWindows({window(7, 100, QRectF(100, 100, 400, 300)),
                            window(8, 200, QRectF(100, 100, 400, 300))});
        windows.setFrameResponse(response);

        // setFrame() answers asynchronously; waitFor() runs the event loop until the outcome is
        // there.
        const FrameOutcome answered = QCoro::waitFor(
            windows.setFrame(windowID, {100, 10}, QRectF(0, 70, 960, 985), withSize));
        QCOMPARE(answered, outcome);
        // Window 7 is first in the list and window 8 second, so this reads the frame of the window
        // that was asked for.
        QCOMPARE(windows.windows().at(windowID == 7 ? 0 : 1).frame, frameAfter);
        // This is about the re-check, not the scripted answer: the "fails" row passes it, so its
        // request is recorded and raise() succeeds.
        const bool passed = startTimeNow == 10 && windowID == 7;
        QCOMPARE(windows.frameRequests().size(), passed ? 1 : 0);
        QCOMPARE(windows.raise(windowID, {100, 10}, 5), passed);
    }

    void fakeFocusedWindowIsTheActiveOneElseTheTopmost() {
        FakeProcessReader reader;
        FakeAppWindows windows(reader, ownUid);
        windows.setWindows({window(1, 100, {}), window(2, 200, {}), window(3, 200, {})});
        // No window is active yet, so the first listed of pid 200's two windows counts as topmost.
        QCOMPARE(windows.focusedWindow({200, 0})->id, 2u);
        windows.setActiveWindow(3);
        QCOMPARE(windows.focusedWindow({200, 0})->id, 3u);
        // The active window 3 belongs to pid 200, so pid 100 still gets its own topmost window.
        QCOMPARE(windows.focusedWindow({100, 0})->id, 1u);
        QVERIFY(!windows.focusedWindow({300, 0}));
    }
};

ORV_TEST_MAIN(AppWindowsTest)
#include "tst_AppWindows.moc"
