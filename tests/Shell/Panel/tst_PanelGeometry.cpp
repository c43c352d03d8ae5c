// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Shell/Panel/PanelGeometry.h"

using namespace Orv;
namespace G = Orv::PanelGeometry;

namespace {

using Screens = QList<ScreenDescription>;
using Positions = QHash<QString, LauncherPanelPosition>;

// A laptop screen: 1512 × 982 with a 38-point menu bar at the top.
const ScreenDescription laptop{1, {0, 0, 1512, 982}, {0, 0, 1512, 944}};
// A screen left of it, without a display number, lower down, with a dock.
const ScreenDescription leftScreen{
    std::nullopt, {-1920, -200, 1920, 1080}, {-1920, -150, 1920, 1030}};
// A screen above the laptop.
const ScreenDescription upper{2, {0, 982, 1512, 982}, {0, 982, 1512, 982}};

// The expected rectangles below are written out for 680 × 520, so a change of the default size
// would mean working them out again.
const QSizeF panel = G::defaultPanelSize;

} // namespace

// Checks the panel's placement arithmetic with plain values, without a window or stores. Y grows
// upwards and origins are bottom-left corners, so the highest place a panel fits is the visible
// top minus its height.
class PanelGeometryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultFrame_data() {
        QTest::addColumn<Screens>("screens");
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("topMargin");
        QTest::addColumn<Positions>("positions");
        QTest::addColumn<QRectF>("expected");

        // X is (1512 - 680) / 2 = 416 and y is 944 - 200 - 520 = 224.
        QTest::newRow("centred, top 200 below the visible top")
            << Screens{laptop} << QPointF(700, 500) << panel << 200.0 << Positions{}
            << QRectF(416, 224, 680, 520);
        // (1001 - 680) / 2 is 160.5 and stays so. Only snapping rounds its result.
        QTest::newRow("not rounded")
            << Screens{{1, {0, 0, 1001, 900}, {0, 0, 1001, 900}}} << QPointF(1, 1) << panel << 200.0
            << Positions{} << QRectF(160.5, 180, 680, 520);
        // The visible frame starts at (-1920, -150) and its top is at 880, so x is -1920 + 620 =
        // -1300 and y is 880 - 200 - 520 = 160. Using the full frame instead would give a
        // different y.
        QTest::newRow("the pointer's screen, not the first")
            << Screens{laptop, leftScreen} << QPointF(-100, 0) << panel << 200.0 << Positions{}
            << QRectF(-1300, 160, 680, 520);
        QTest::newRow("pointer off every screen: the first")
            << Screens{leftScreen, laptop} << QPointF(5000, 5000) << panel << 200.0 << Positions{}
            << QRectF(-1300, 160, 680, 520);
        // Y 982 is both the laptop's top and the upper screen's bottom. The upper screen is listed
        // first, so taking the first match with inclusive edges would choose wrongly.
        QTest::newRow("pointer on the shared edge belongs to the lower screen")
            << Screens{upper, laptop} << QPointF(10, 982) << panel << 200.0 << Positions{}
            << QRectF(416, 224, 680, 520);
        // The upper screen's top is at 982 + 982 = 1964, so y is 1964 - 200 - 520 = 1244.
        QTest::newRow("pointer just above the edge is on the upper screen")
            << Screens{laptop, upper} << QPointF(10, 982.5) << panel << 200.0 << Positions{}
            << QRectF(416, 1244, 680, 520);
        QTest::newRow("UI-test margin 0: top edge on the visible top")
            << Screens{laptop} << QPointF(1, 1) << panel << 0.0 << Positions{}
            << QRectF(416, 424, 680, 520);
        QTest::newRow("remembered position for the pointer's screen")
            << Screens{laptop} << QPointF(1, 1) << panel << 200.0
            << Positions{{QStringLiteral("display-1"), {100, 50}}} << QRectF(100, 50, 680, 520);
        QTest::newRow("another screen's position is not used")
            << Screens{laptop} << QPointF(1, 1) << panel << 200.0
            << Positions{{QStringLiteral("display-2"), {100, 50}}} << QRectF(416, 224, 680, 520);
        // X is raised to 0 and y lowered to 944 - 520 = 424. Each axis is clamped on its own.
        QTest::newRow("remembered far off screen: used clamped")
            << Screens{laptop} << QPointF(1, 1) << panel << 200.0
            << Positions{{QStringLiteral("display-1"), {-5000, 5000}}} << QRectF(0, 424, 680, 520);
        // The key is built from the full frame, with -200, although the visible frame starts at
        // -150. A negative number puts its minus sign right after the separating dash.
        QTest::newRow("remembered under a frame key")
            << Screens{leftScreen} << QPointF(-5, 0) << panel << 200.0
            << Positions{{QStringLiteral("frame--1920--200-1920x1080"), {-1000, 0}}}
            << QRectF(-1000, 0, 680, 520);
        // 2000 × 1100 fits neither the width of 1920 nor the height of 1030. No clamped place
        // exists then, so the visible bottom-left corner wins over the remembered position.
        QTest::newRow("larger than the visible frame: its bottom-left corner")
            << Screens{leftScreen} << QPointF(-5, 0) << QSizeF(2000, 1100) << 200.0
            << Positions{{QStringLiteral("frame--1920--200-1920x1080"), {-1000, 0}}}
            << QRectF(-1920, -150, 2000, 1100);
        // Having no screen is a valid input and must give a frame of the right size, not a
        // failure.
        QTest::newRow("no screens: the origin") << Screens{} << QPointF(5, 5) << panel << 200.0
                                                << Positions{} << QRectF(0, 0, 680, 520);
    }
    void defaultFrame() {
        QFETCH(Screens, screens);
        QFETCH(QPointF, pointer);
        QFETCH(QSizeF, size);
        QFETCH(double, topMargin);
        QFETCH(Positions, positions);
        QFETCH(QRectF, expected);
        QCOMPARE(G::defaultPanelFrame(screens, pointer, size, topMargin, positions), expected);
    }

    void fittedFrame_data() {
        QTest::addColumn<Screens>("screens");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("inside stays")
            << Screens{laptop} << QPointF(10, 20) << QRectF(10, 20, 680, 520);
        QTest::newRow("the start-up origin, clamped into the screen it overlaps")
            << Screens{laptop} << QPointF(0, 0) << QRectF(0, 0, 680, 520);
        // The limits are 1512 - 680 = 832 for x and 944 - 520 = 424 for y, and both are exceeded.
        QTest::newRow("hanging over the top: clamped")
            << Screens{laptop} << QPointF(1000, 600) << QRectF(832, 424, 680, 520);
        // The panel spans x -600 to 80, so 600 points lie on the left screen and 80 on the laptop.
        // Its right edge is pulled back to 0, which gives x -680.
        QTest::newRow("clamped into the screen holding most of it")
            << Screens{laptop, leftScreen} << QPointF(-600, 0) << QRectF(-680, 0, 680, 520);
        // There is nothing to clamp against, so the origin passes through unchanged.
        QTest::newRow("no screens: unclamped")
            << Screens{} << QPointF(-5000, 3) << QRectF(-5000, 3, 680, 520);
    }
    void fittedFrame() {
        QFETCH(Screens, screens);
        QFETCH(QPointF, origin);
        QFETCH(QRectF, expected);
        QCOMPARE(G::fittedPanelFrame(screens, origin, panel), expected);
    }

    // 19200 square points visible put the 680 × 520 panel on screen; a
    // smaller panel needs a quarter of its area.
    void onScreenThreshold_data() {
        QTest::addColumn<Screens>("screens");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<bool>("onScreen");
        const ScreenDescription square{1, {0, 0, 1000, 1000}, {0, 0, 1000, 1000}};
        // The visible corner is 160 wide and 120 high, exactly 19200, and the limit itself counts
        // as on screen.
        QTest::newRow("19200 visible") << Screens{square} << QRectF(840, 880, 680, 520) << true;
        // The visible height shrinks to 119.99375, and times 160 that is 19199.
        QTest::newRow("19199 visible")
            << Screens{square} << QRectF(840, 880.00625, 680, 520) << false;
        // Each screen shows 100 × 120 = 12000, too little alone, but together they make 24000. A
        // quarter of this panel would be 20400, so the limit here is the fixed 19200.
        QTest::newRow("the area counts on every screen together")
            << Screens{{1, {0, 0, 100, 1000}, {0, 0, 100, 1000}},
                       {2, {100, 0, 100, 1000}, {100, 0, 100, 1000}}}
            << QRectF(0, 880, 680, 120) << true;
        // The visible frame shows 680 × 10 = 6800. Counting the full frame would give 680 × 48 =
        // 32640 and wrongly pass.
        QTest::newRow("only the visible frame counts, not the menu bar")
            << Screens{laptop} << QRectF(0, 944 - 10, 680, 520) << false;
        // A quarter of 10000 is 2500, and 25 × 100 points are visible. The next row leaves 24.5 ×
        // 100 = 2450, just under it.
        QTest::newRow("small panel: a quarter of it")
            << Screens{square} << QRectF(-75, 0, 100, 100) << true;
        QTest::newRow("small panel: less than a quarter")
            << Screens{square} << QRectF(-75.5, 0, 100, 100) << false;
        // With no area there is nothing to miss, so the answer is true even without a screen.
        QTest::newRow("an empty rectangle always") << Screens{} << QRectF() << true;
        QTest::newRow("no screens") << Screens{} << QRectF(0, 0, 680, 520) << false;
    }
    void onScreenThreshold() {
        QFETCH(Screens, screens);
        QFETCH(QRectF, rect);
        QFETCH(bool, onScreen);
        QCOMPARE(G::isFrameOnScreen(rect, screens), onScreen);
    }

    void bestScreen_data() {
        QTest::addColumn<Screens>("screens");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("expected"); // index into screens, -1 for none
        const ScreenDescription a{1, {0, 0, 1000, 1000}, {0, 0, 1000, 1000}};
        const ScreenDescription b{2, {1000, 0, 1000, 1000}, {1000, 0, 1000, 1000}};
        // The rectangle covers 100 × 10 points on each screen, so the tie goes to list order. The
        // next row swaps the list and expects the other screen, still at index 0.
        QTest::newRow("equal overlap: the earlier")
            << Screens{a, b} << QRectF(900, 0, 200, 10) << 0;
        QTest::newRow("equal overlap, other order")
            << Screens{b, a} << QRectF(900, 0, 200, 10) << 0;
        // From x 901 the first screen holds 99 points of the width and the second 100.
        QTest::newRow("strictly more: the later") << Screens{a, b} << QRectF(901, 0, 200, 10) << 1;
        QTest::newRow("nothing overlaps: the first")
            << Screens{b, a} << QRectF(5000, 5000, 10, 10) << 0;
        QTest::newRow("no screens") << Screens{} << QRectF(0, 0, 1, 1) << -1;
    }
    void bestScreen() {
        QFETCH(Screens, screens);
        QFETCH(QRectF, rect);
        QFETCH(int, expected);
        const auto best = G::bestScreenForFrame(rect, screens);
        // An expected index of -1 stands for no result. Checking this first keeps the index from
        // being used on an empty list.
        QCOMPARE(best.has_value(), expected >= 0);
        if (best)
            QCOMPARE(*best, screens[expected]);
    }

    void screenKeys_data() {
        QTest::addColumn<ScreenDescription>("screen");
        QTest::addColumn<QString>("key");
        QTest::newRow("display number") << laptop << QStringLiteral("display-1");
        // The number has to be printed as unsigned: read as a signed 32-bit value it would appear
        // as -1.
        QTest::newRow("largest display number")
            << ScreenDescription{0xFFFFFFFFu, {0, 0, 10, 10}, {}}
            << QStringLiteral("display-4294967295");
        // The visible frame is left empty in these rows, since the key must not depend on it. A
        // dock or menu bar that changes size would otherwise lose the stored position.
        QTest::newRow("frame") << ScreenDescription{std::nullopt, {0, 0, 1512, 982}, {}}
                               << QStringLiteral("frame-0-0-1512x982");
        QTest::newRow("negative origin")
            << ScreenDescription{std::nullopt, {-1920, 0, 1920, 1080}, {}}
            << QStringLiteral("frame--1920-0-1920x1080");
        // -1919.7 becomes -1919, where rounding down would give -1920, and -0.5 becomes a plain 0
        // without a minus sign.
        QTest::newRow("fractions truncated toward zero")
            << ScreenDescription{std::nullopt, {-1919.7, -0.5, 1280.9, 800.2}, {}}
            << QStringLiteral("frame--1919-0-1280x800");
    }
    void screenKeys() {
        QFETCH(ScreenDescription, screen);
        QFETCH(QString, key);
        QCOMPARE(G::screenKey(screen), key);
    }

    void positionToRemember_data() {
        QTest::addColumn<Screens>("screens");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QPointF>("origin");
        QTest::newRow("inside") << Screens{laptop} << QRectF(10, 20, 680, 520)
                                << QStringLiteral("display-1") << QPointF(10, 20);
        // Y 600 is lowered to 944 - 520 = 424, so what is stored is a place where the whole panel
        // can be seen.
        QTest::newRow("partly over the top: clamped")
            << Screens{laptop} << QRectF(10, 600, 680, 520) << QStringLiteral("display-1")
            << QPointF(10, 424);
        // 600 of the panel's 680 points lie on the left screen, so the key is that screen's, and x
        // is clamped to 0 - 680 = -680.
        QTest::newRow("on the screen holding most of it")
            << Screens{laptop, leftScreen} << QRectF(-600, 0, 680, 520)
            << QStringLiteral("frame--1920--200-1920x1080") << QPointF(-680, 0);
        QTest::newRow("off screen: nothing")
            << Screens{laptop} << QRectF(5000, 0, 680, 520) << QString() << QPointF();
        QTest::newRow("no screens: nothing")
            << Screens{} << QRectF(0, 0, 680, 520) << QString() << QPointF();
    }
    void positionToRemember() {
        QFETCH(Screens, screens);
        QFETCH(QRectF, frame);
        QFETCH(QString, key);
        QFETCH(QPointF, origin);
        const auto remembered = G::positionToRemember(frame, screens);
        // An empty key in a row means that nothing is to be remembered, and the row's origin is
        // then not looked at.
        QCOMPARE(remembered.has_value(), !key.isEmpty());
        if (remembered) {
            QCOMPARE(remembered->first, key);
            QCOMPARE(remembered->second, (LauncherPanelPosition{origin.x(), origin.y()}));
        }
    }

    // A drag snaps within 16 points of a guide, inclusive, on either side.
    void snapping_data() {
        QTest::addColumn<QRectF>("visible");
        QTest::addColumn<double>("topMargin");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<bool>("snaps");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<double>("verticalX");   // NaN: no vertical guide
        QTest::addColumn<double>("horizontalY"); // NaN: no horizontal guide
        // The columns hold plain doubles, so NaN marks a missing guide and the test turns it into
        // an empty optional. It has to be detected with qIsNaN because NaN does not equal even
        // itself.
        const double none = qQNaN();
        const QRectF v(0, 0, 1000, 800); // centre 500, top guide 600, middle 400
        // Fills in the usual visible frame and a margin of 200 when a row does not name its own.
        // The frame's null test decides, so an empty {} can be passed to reach the margin after
        // it.
        const auto row = [&](const char* name, QRectF frame, bool snaps, QPointF origin, double x,
                             double y, QRectF visible = {}, double margin = 200) {
            QTest::newRow(name) << (visible.isNull() ? v : visible) << margin << frame << snaps
                                << origin << x << y;
        };
        // The panel's centre is 176 + 340 = 516, 16 from the line at 500, so x becomes 500 - 340 =
        // 160. Y stays 0 because the top edge at 520 and the middle at 260 are out of reach.
        row("centre 16 right", {176, 0, 680, 520}, true, {160, 0}, 500, none);
        row("centre 16.5 right", {176.5, 0, 680, 520}, false, {}, none, none);
        row("centre 16 left", {144, 0, 680, 520}, true, {160, 0}, 500, none);
        row("centre 16.5 left", {143.5, 0, 680, 520}, false, {}, none, none);
        // The top edge is 64 + 520 = 584, 16 under 600, so y becomes 600 - 520 = 80. Here the
        // centre at 340 is too far from 500 to snap.
        row("top edge 16 below the top guide", {0, 64, 680, 520}, true, {0, 80}, none, 600);
        row("top edge 16.5 below", {0, 63.5, 680, 520}, false, {}, none, none);
        row("top edge 16 above the top guide", {0, 96, 680, 520}, true, {0, 80}, none, 600);
        row("top edge 16.5 above", {0, 96.5, 680, 520}, false, {}, none, none);
        // The panel's middle is 156 + 260 = 416, 16 over 400, so y becomes 400 - 260 = 140.
        row("middle 16 above the middle line", {0, 156, 680, 520}, true, {0, 140}, none, 400);
        row("middle 16.5 above", {0, 156.5, 680, 520}, false, {}, none, none);
        row("middle 16 below the middle line", {0, 124, 680, 520}, true, {0, 140}, none, 400);
        row("middle 16.5 below", {0, 123.5, 680, 520}, false, {}, none, none);
        // The centre at 510 and the top edge at 610 are each 10 off. The two axes snap
        // independently within one call.
        row("both ways", {170, 90, 680, 520}, true, {160, 80}, 500, 600);
        // A short visible frame puts both horizontal lines within reach.
        row("the top guide beats the middle line", {0, 110, 200, 100}, true, {0, 100}, none, 200,
            {0, 0, 1000, 300}, 100);
        // The centre line is 500.5, and 500.5 - 340 = 160.5 is rounded to 161. The guide itself is
        // reported unrounded.
        row("half rounded up", {160.5, 0, 680, 520}, true, {161, 0}, 500.5, none,
            {0, 0, 1001, 800});
        // The centre line is -500.5 and -840.5 becomes -841. Halves go away from zero, so rounding
        // by adding 0.5 and taking the floor would fail with -840.
        row("negative half rounded down", {-840.5, 0, 680, 520}, true, {-841, 0}, -500.5, none,
            {-1001, 0, 1001, 800});
        // A margin of 0.5 puts the guide at 799.5, and 799.5 - 520 = 279.5 becomes 280.
        row("y half rounded up", {0, 270, 680, 520}, true, {0, 280}, none, 799.5, {}, 0.5);
        // The visible top is -200, so the guide is at -400.5, and -400.5 - 520 = -920.5 becomes
        // -921.
        row("y negative half rounded down", {0, -920, 680, 520}, true, {0, -921}, none, -400.5,
            {0, -1000, 1000, 800}, 200.5);
        row("UI-test margin 0: the top guide is the visible top", {0, 270, 680, 520}, true,
            {0, 280}, none, 800, {}, 0);
    }
    void snapping() {
        QFETCH(QRectF, visible);
        QFETCH(double, topMargin);
        QFETCH(QRectF, frame);
        QFETCH(bool, snaps);
        QFETCH(QPointF, origin);
        QFETCH(double, verticalX);
        QFETCH(double, horizontalY);
        const ScreenDescription screen{1, visible, visible};
        const auto snap = G::snapWhileDragging(frame, screen, topMargin);
        QCOMPARE(snap.has_value(), snaps);
        // Without a snap there is no value to read, and the row's origin and guides are
        // placeholders.
        if (!snap)
            return;
        const auto guide = [](double value) {
            return qIsNaN(value) ? std::nullopt : std::optional<double>(value);
        };
        QCOMPARE(*snap, (G::PanelSnap{origin, guide(verticalX), guide(horizontalY)}));
    }

    // The shape holds exactly the pixels whose centres lie inside the
    // rounded rectangle.
    void roundedBands_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("radius");
        QTest::newRow("panel") << QSize(680, 64) << 12;
        QTest::newRow("small") << QSize(10, 9) << 3;
        // The radius of 12 has to be cut to 5, half the height, or the corner arcs would overlap.
        QTest::newRow("radius above half the height") << QSize(40, 10) << 12;
        QTest::newRow("square corners") << QSize(7, 5) << 0;
    }
    void roundedBands() {
        QFETCH(QSize, size);
        QFETCH(int, radius);
        const QList<QRect> bands = G::roundedRectBands(size, radius);
        // Limits the radius to half of each side. For 40 × 10 with radius 12 the smallest of 12,
        // 20 and 5 is used.
        const double r = std::min({double(radius), size.width() / 2.0, size.height() / 2.0});
        // Half of an odd side is not whole, so the fraction is dropped and the corners turn around
        // whole coordinates.
        const double rounded = std::floor(r);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // The nearest point of the inner rectangle the corners turn around.
                const double cx = std::clamp(x + 0.5, rounded, size.width() - rounded);
                // The lower bound never passes the upper one, because the radius is at most half
                // of each side. std::clamp is undefined if they cross.
                const double cy = std::clamp(y + 0.5, rounded, size.height() - rounded);
                const double dx = x + 0.5 - cx;
                const double dy = y + 0.5 - cy;
                // With radius 3 the pixel (0, 0) is 2.5 away on both axes, and 12.5 is more than
                // 9, so it is outside. Pixel (1, 0) gives 2.25 + 6.25 = 8.5 and is inside. Away
                // from the corners the distance is 0 on at least one axis.
                const bool inside = dx * dx + dy * dy <= rounded * rounded;
                // Counting the bands, instead of asking whether one contains the pixel, also
                // catches bands that overlap.
                const int hits =
                    int(std::count_if(bands.cbegin(), bands.cend(),
                                      [&](const QRect& b) { return b.contains(x, y); }));
                QVERIFY2(hits == (inside ? 1 : 0),
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        }
        // A size without width has no pixels, so no bands may come back, not even empty ones.
        QVERIFY(G::roundedRectBands(QSize(0, 10), radius).isEmpty());
    }
};

ORV_TEST_MAIN(PanelGeometryTest)
#include "tst_PanelGeometry.moc"
