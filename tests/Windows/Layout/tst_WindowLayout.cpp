// SPDX-License-Identifier: GPL-3.0-or-later
// Where the layout commands put a window: the frame of each layout, the
// screen a window is on, and the next and previous display.

#include "OrvTest.h"
#include "Platform/Screens.h"
#include "Windows/Layout/WindowLayout.h"

using namespace Orv;

Q_DECLARE_METATYPE(Orv::WindowLayout)

namespace {

// The main screen of the worked example: a panel 70 high along its bottom
// and 25 along its top.
const ScreenDescription primary{1, QRectF(0, 0, 1920, 1080), QRectF(0, 70, 1920, 985)};
// A second screen to its right, a panel 25 high along its top.
const ScreenDescription second{2, QRectF(1920, 0, 2560, 1440), QRectF(1920, 0, 2560, 1415)};
const ScreenDescription third{3, QRectF(-1280, 0, 1280, 1024), QRectF(-1280, 0, 1280, 1024)};

} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layoutsOnTheVisibleFrame_data() {
        QTest::addColumn<WindowLayout>("layout");
        QTest::addColumn<QRectF>("visible");
        QTest::addColumn<QRectF>("frame");
        const QRectF v = primary.visibleFrame;
        QTest::newRow("maximize") << WindowLayout::Maximize << v << v;
        QTest::newRow("maximize, second screen")
            << WindowLayout::Maximize << second.visibleFrame << second.visibleFrame;
        QTest::newRow("left half") << WindowLayout::LeftHalf << v << QRectF(0, 70, 960, 985);
        QTest::newRow("right half") << WindowLayout::RightHalf << v << QRectF(960, 70, 960, 985);
        QTest::newRow("top half") << WindowLayout::TopHalf << v << QRectF(0, 562.5, 1920, 492.5);
        QTest::newRow("bottom half") << WindowLayout::BottomHalf << v << QRectF(0, 70, 1920, 492.5);
        QTest::newRow("top left") << WindowLayout::TopLeftQuarter << v
                                  << QRectF(0, 562.5, 960, 492.5);
        QTest::newRow("top right")
            << WindowLayout::TopRightQuarter << v << QRectF(960, 562.5, 960, 492.5);
        QTest::newRow("bottom left")
            << WindowLayout::BottomLeftQuarter << v << QRectF(0, 70, 960, 492.5);
        QTest::newRow("bottom right")
            << WindowLayout::BottomRightQuarter << v << QRectF(960, 70, 960, 492.5);
        // Thirds keep their fractions.
        const QRectF thousand(100, 0, 1000, 600);
        QTest::newRow("left third")
            << WindowLayout::LeftThird << thousand << QRectF(100, 0, 1000.0 / 3, 600);
        QTest::newRow("center third") << WindowLayout::CenterThird << thousand
                                      << QRectF(100 + 1000.0 / 3, 0, 1000.0 / 3, 600);
        QTest::newRow("right third")
            << WindowLayout::RightThird << thousand << QRectF(100 + 2000.0 / 3, 0, 1000.0 / 3, 600);
        // Centre: 0.7 of each side, at most 1280 × 800.
        QTest::newRow("center, capped both ways")
            << WindowLayout::Center << second.visibleFrame << QRectF(2560, 307.5, 1280, 800);
        QTest::newRow("center, capped in width")
            << WindowLayout::Center << QRectF(0, 0, 1920, 1055) << QRectF(320, 158.25, 1280, 738.5);
        QTest::newRow("center, small screen")
            << WindowLayout::Center << QRectF(0, 0, 1000, 600) << QRectF(150, 90, 700, 420);
        // A broken work area: the frame is built as it comes.
        QTest::newRow("empty visible frame")
            << WindowLayout::LeftHalf << QRectF(10, 20, 0, 0) << QRectF(10, 20, 0, 0);
    }
    void layoutsOnTheVisibleFrame() {
        QFETCH(WindowLayout, layout);
        QFETCH(QRectF, visible);
        QFETCH(QRectF, frame);
        const QRectF built = layoutFrame(layout, visible);
        QCOMPARE(built.x(), frame.x());
        QCOMPARE(built.y(), frame.y());
        QCOMPARE(built.width(), frame.width());
        QCOMPARE(built.height(), frame.height());
    }

    // The worked example as the window manager is asked: Left Half on the
    // main screen at (0, 25) top-left, 960 × 985; Maximize on the second
    // screen at (1920, −335), a negative top-left y.
    void theWorkedExampleInTopLeftCoordinates() {
        const QPointF origin(0, 1080);
        QCOMPARE(Screens::toQt(layoutFrame(WindowLayout::LeftHalf, primary.visibleFrame), origin),
                 QRectF(0, 25, 960, 985));
        QCOMPARE(Screens::toQt(layoutFrame(WindowLayout::Maximize, second.visibleFrame), origin),
                 QRectF(1920, -335, 2560, 1415));
    }

    void theScreenHoldingTheWindowsCentre_data() {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<int>("screen"); // displayNumber; 0: none
        QTest::newRow("inside the main screen") << QPointF(500, 500) << 1;
        QTest::newRow("left edge inside") << QPointF(1920, 500) << 2;
        QTest::newRow("bottom edge inside") << QPointF(2000, 0) << 2;
        QTest::newRow("right edge outside: no screen, the main one") << QPointF(4480, 500) << 1;
        QTest::newRow("top edge outside") << QPointF(500, 1080) << 1;
        QTest::newRow("straddling, by its centre") << QPointF(2100, 700) << 2;
        QTest::newRow("on the third, left of the main") << QPointF(-10, 10) << 3;
    }
    void theScreenHoldingTheWindowsCentre() {
        QFETCH(QPointF, centre);
        QFETCH(int, screen);
        const QRectF window(centre - QPointF(200, 100), QSizeF(400, 200));
        const auto found = screenContainingWindow(window, {primary, second, third});
        QVERIFY(found);
        QCOMPARE(int(found->displayNumber.value_or(0)), screen);
        QVERIFY(!screenContainingWindow(window, {}));
    }

    // Next and previous walk the list with wrap-around, to 0.7 of the
    // target's visible frame, centred, without Center's cap.
    void nextAndPreviousDisplay() {
        const QList<ScreenDescription> screens{primary, second, third};
        const QRectF onSecond(2304, 212.25, 1792, 990.5);
        QCOMPARE(adjacentDisplayFrame(primary, screens, +1), onSecond);
        QCOMPARE(adjacentDisplayFrame(third, screens, -1), onSecond);
        const QRectF onPrimary(288, 217.75, 1344, 689.5);
        QCOMPARE(adjacentDisplayFrame(third, screens, +1), onPrimary);
        QCOMPARE(adjacentDisplayFrame(second, screens, -1), onPrimary);
        QCOMPARE(adjacentDisplayFrame(primary, screens, -1), QRectF(-1088, 153.6, 896, 716.8));
        // One screen, or one not listed: its own visible frame, as Maximize.
        QCOMPARE(adjacentDisplayFrame(primary, {primary}, +1), primary.visibleFrame);
        QCOMPARE(adjacentDisplayFrame(second, {primary, third}, -1), second.visibleFrame);
    }
};

ORV_TEST_MAIN(WindowLayoutTest)
#include "tst_WindowLayout.moc"
