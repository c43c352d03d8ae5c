// SPDX-License-Identifier: GPL-3.0-or-later
// Where the chat viewer window goes: a kept frame only when it is sound and
// meets a screen, else a fresh size within the work area.

#include "ChatViewer/Window/ChatViewerFrame.h"
#include "OrvTest.h"

#include <limits>

using namespace Orv;

namespace {

// Table-driven checks of three static calculations that decide where a window goes, with no window
// made. Kept frames are tested against a pair of screens, a fresh size is derived from the work
// area less the window's decorations, and a frame is shifted into a fixed room. This helper builds
// each screen, and its work area is the frame shortened by the panel height. Rows share no state,
// so each can be changed alone.
ScreenDescription screenAt(const QRectF& frame, double panelHeight = 32) {
    return {std::nullopt, frame, frame.adjusted(0, 0, 0, -panelHeight)};
}

// A laptop screen with a monitor to its right.
const QList<ScreenDescription> twoScreens{screenAt({0, 0, 1920, 1080}),
                                          screenAt({1920, 0, 2560, 1440})};

} // namespace

class ChatViewerFrameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void restorableFrame_data() {
        QTest::addColumn<std::optional<QRectF>>("kept");
        QTest::addColumn<bool>("restored");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("none") << std::optional<QRectF>() << false;
        QTest::newRow("on the first screen")
            << std::optional<QRectF>(QRectF(100, 100, 1200, 800)) << true;
        QTest::newRow("on the second screen")
            << std::optional<QRectF>(QRectF(2200, 300, 1400, 900)) << true;
        // The frame spans x from -600 to 400, so 400 points still lie on the first screen, and
        // that overlap is enough.
        QTest::newRow("partly off the edge")
            << std::optional<QRectF>(QRectF(-600, 200, 1000, 700)) << true;
        QTest::newRow("the minimum") << std::optional<QRectF>(QRectF(0, 0, 900, 600)) << true;
        // The two screens end at x = 1920 + 2560 = 4480, so a frame starting at 5000 meets
        // neither.
        QTest::newRow("on a screen that is gone")
            << std::optional<QRectF>(QRectF(5000, 0, 1200, 800)) << false;
        QTest::newRow("below the minimum")
            << std::optional<QRectF>(QRectF(0, 0, 899, 800)) << false;
        // QRectF's intersection test normalises negative sizes, so this frame would count as
        // touching the first screen. The size itself has to be checked.
        QTest::newRow("negative size")
            << std::optional<QRectF>(QRectF(100, 100, -1200, -800)) << false;
        QTest::newRow("huge") << std::optional<QRectF>(QRectF(0, 0, 1e9, 800)) << false;
        // Comparisons with NaN are false, so a bad coordinate can slip through a check that only
        // rejects values out of range.
        QTest::newRow("not a number") << std::optional<QRectF>(QRectF(nan, 0, 1200, 800)) << false;
        QTest::newRow("infinite") << std::optional<QRectF>(QRectF(0, 0, infinity, 800)) << false;
    }
    void restorableFrame() {
        QFETCH(std::optional<QRectF>, kept);
        QFETCH(bool, restored);
        const std::optional<QRectF> frame = ChatViewerFrame::restorableFrame(kept, twoScreens);
        QCOMPARE(frame.has_value(), restored);
        // A restored frame comes back exactly as kept: the one partly off the edge keeps x = -600
        // and is not pulled in.
        if (restored)
            QCOMPARE(*frame, *kept);
        // Without screens nothing is restorable, not even the frames that the rows above accept.
        QVERIFY(!ChatViewerFrame::restorableFrame(kept, {}));
    }

    void freshSize_data() {
        QTest::addColumn<QList<ScreenDescription>>("screens");
        QTest::addColumn<QMarginsF>("decorations");
        QTest::addColumn<QSizeF>("size");
        // Left, top, right, bottom: the decorations take 2 points of width and 21 of height.
        const QMarginsF titleBar(1, 20, 1, 1);
        QTest::newRow("no screens")
            << QList<ScreenDescription>() << QMarginsF() << QSizeF(1200, 800);
        QTest::newRow("room to spare") << twoScreens << QMarginsF() << QSizeF(1200, 800);
        QTest::newRow("room to spare, decorated") << twoScreens << titleBar << QSizeF(1200, 800);
        QTest::newRow("a small work area") << QList<ScreenDescription>{screenAt({0, 0, 1024, 768})}
                                           << QMarginsF() << QSizeF(1024, 736);
        // The work area is 1024 × 736 after the panel, and the decorations leave 1022 × 715 for
        // the content.
        QTest::newRow("a small work area, decorated")
            << QList<ScreenDescription>{screenAt({0, 0, 1024, 768})} << titleBar
            << QSizeF(1022, 715);
        // No panel here. The decorated width 1202 fits in 1280 and stays, while the height is cut
        // to 800 - 21 = 779.
        QTest::newRow("as high as the work area, decorated")
            << QList<ScreenDescription>{screenAt({0, 0, 1280, 800}, 0)} << titleBar
            << QSizeF(1200, 779);
        // Only 798 × 447 is left, yet the minimum wins and the window may exceed the screen.
        QTest::newRow("smaller than the minimum")
            << QList<ScreenDescription>{screenAt({0, 0, 800, 500})} << titleBar << QSizeF(900, 600);
        QTest::newRow("the first screen counts")
            << QList<ScreenDescription>{screenAt({0, 0, 1024, 768}), twoScreens.at(1)}
            << QMarginsF() << QSizeF(1024, 736);
    }
    void freshSize() {
        QFETCH(QList<ScreenDescription>, screens);
        QFETCH(QMarginsF, decorations);
        QFETCH(QSizeF, size);
        QCOMPARE(ChatViewerFrame::freshSize(screens, decorations), size);
    }

    // Frames with y growing down, as the window manager places them.
    void movedInto_data() {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QRectF>("moved");
        QTest::newRow("inside already") << QRectF(40, 10, 1202, 780) << QRectF(40, 10, 1202, 780);
        QTest::newRow("taller than the room") << QRectF(0, 0, 1202, 821) << QRectF(0, 0, 1202, 821);
        // Shifted back until the far edges meet the room's: x = 1280 - 1202 = 78 and y = 800 - 780
        // = 20.
        QTest::newRow("past the bottom right")
            << QRectF(300, 200, 1202, 780) << QRectF(78, 20, 1202, 780);
        QTest::newRow("above and left") << QRectF(-50, -10, 900, 600) << QRectF(0, 0, 900, 600);
        // When the width cannot fit, the left edge goes to 0 and the excess runs off the right;
        // the size is not reduced.
        QTest::newRow("wider than the room")
            << QRectF(100, 0, 1400, 600) << QRectF(0, 0, 1400, 600);
    }
    void movedInto() {
        QFETCH(QRectF, frame);
        QFETCH(QRectF, moved);
        QCOMPARE(ChatViewerFrame::movedInto(frame, QRectF(0, 0, 1280, 800)), moved);
    }
};

ORV_TEST_MAIN(ChatViewerFrameTest)
#include "tst_ChatViewerFrame.moc"
