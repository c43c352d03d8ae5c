// SPDX-License-Identifier: GPL-3.0-or-later
// Focus mode on the real X display split into two monitors (openbox, no
// compositing manager): the engine and the overlays over the X11 window
// layer, screens and screen grab, with windows of the orv-test-window
// fixture as the target. What the server shows is read back from the root
// window: the overlays cover both monitors, the target stays as it draws
// itself wherever it is moved, clicks on the dimmed area reach the window
// below, and the overlays go with the target and come back with it.

#include "Core/Settings/SettingsStore.h"
#include "OrvTest.h"
#include "Platform/Freedesktop/DesktopEntryFields.h"
#include "Platform/fake/FakeColorSchemePreference.h"
#include "Platform/linux/ProcProcessReader.h"
#include "Platform/linux/X11BackgroundPixmaps.h"
#include "Platform/linux/X11KeyboardLayout.h"
#include "Platform/linux/X11RunningApps.h"
#include "Platform/linux/X11ScreenGrab.h"
#include "Platform/linux/X11Screens.h"
#include "Platform/linux/X11UserEventTime.h"
#include "Platform/linux/X11WindowSystem.h"
#include "Shell/Panel/PanelGeometry.h"
#include "SplitMonitors.h"
#include "StoreFiles.h"
#include "Windows/Focus/FocusBlurWindow.h"
#include "Windows/Focus/FocusController.h"
#include "Windows/Focus/FocusOverlays.h"
#include "X11TestClient.h"
#include "X11TestWindows.h"
#include "Xdotool.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QRegion>

#include <algorithm>
#include <atomic>
#include <memory>
#include <xcb/shape.h>

using namespace Orv;
using namespace Orv::Testing;

namespace {

constexpr auto targetColor = "#3080FF";
const QColor targetRgb(0x30, 0x80, 0xFF);

// The display's grab, counting the grabs taken.
class CountingScreenGrab final : public ScreenGrab {
public:
    QImage grab(const QRect& rect) const override {
        ++m_grabs;
        return m_grab.grab(rect);
    }
    int grabs() const { return m_grabs; }

private:
    X11ScreenGrab m_grab;
    mutable std::atomic<int> m_grabs = 0;
};

// The bounding shape of `window` as the server holds it, in its coordinates.
QRegion boundingShape(const QWindow* window) {
    xcb_connection_t* connection =
        qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const auto reply = xcbReplyOrNone(
        connection,
        xcb_shape_get_rectangles(connection, xcb_window_t(window->winId()), XCB_SHAPE_SK_BOUNDING),
        &xcb_shape_get_rectangles_reply);
    QRegion region;
    if (!reply)
        return region;
    const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(reply.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
        region +=
            QRect(rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height);
    return region;
}

// One run of the fixture as the target: a blue window at `geometry`.
std::unique_ptr<TestWindows> startTarget(const QString& geometry) {
    return std::make_unique<TestWindows>(
        QStringList{u"focus-target"_qs, u"FocusTarget"_qs, u"--title"_qs, u"Focus target"_qs,
                    u"--color"_qs, QString::fromLatin1(targetColor), u"--geometry"_qs, geometry});
}

} // namespace

class FocusOnTwoMonitorsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_session.isValid(), "needs the X11 display of scripts/test.sh");
    }
    void cleanup() { Orv::Testing::joinMonitors(); }

    // The grab is read in strips of rows of at most 1 MB: each lands on its
    // own rows, the last one shorter, whatever the rectangle's place. What
    // the server sends has its pad bytes at 0; the picture is opaque, so
    // painting the looks over it blends as over the screen.
    void theScreenGrabIsTheScreenOpaque_data() {
        QTest::addColumn<QRect>("rect");
        QTest::newRow("small") << QRect(10, 20, 64, 48);
        QTest::newRow("the whole screen, four strips") << QRect(0, 0, 1280, 800);
        QTest::newRow("three strips, the last shorter") << QRect(7, 33, 1001, 700);
    }
    void theScreenGrabIsTheScreenOpaque() {
        QFETCH(QRect, rect);
        // A window of one colour across the strips' edges, on a white one.
        TestWindows backdrop({u"backdrop"_qs, u"Backdrop"_qs, u"--color"_qs, u"#FFFFFF"_qs,
                              u"--geometry"_qs, u"1280x800+0+0"_qs});
        QVERIFY(backdrop.waitUntilMapped());
        std::unique_ptr<TestWindows> target = startTarget(u"300x500+150+100"_qs);
        QVERIFY(target->waitUntilMapped());
        X11KeyboardLayout layout;
        X11TestClient screen(layout);
        // Read again each time: until the window manager has placed the
        // window, its frame is where the client asked to be put.
        QPoint inTarget;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                inTarget = m_session.frameRect(target->windows().constFirst()).center();
                const QByteArray bgrx = screen.pixels(QRect(inTarget, QSize(1, 1)));
                return bgrx.size() >= 3 &&
                       QColor(quint8(bgrx[2]), quint8(bgrx[1]), quint8(bgrx[0])) == targetRgb;
            }(),
            30000);

        // Read raw: `pixel` reports any RGB32 pixel as opaque. The window
        // manager may still be drawing a frame: compared once the screen read
        // before the grab and after it agree.
        const auto sameAsShown = [&rect](const QImage& picture, const QByteArray& shown) {
            if (picture.size() != rect.size() ||
                shown.size() != qsizetype(rect.width()) * rect.height() * 4)
                return false;
            const auto* whole = reinterpret_cast<const quint32*>(shown.constData());
            for (int y = 0; y < picture.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
                for (int x = 0; x < picture.width(); ++x) {
                    if (row[x] != (whole[qsizetype(y) * rect.width() + x] | 0xFF000000u))
                        return false;
                }
            }
            return true;
        };
        const X11ScreenGrab grab;
        QImage picture;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QByteArray before = screen.pixels(rect);
                picture = grab.grab(rect);
                const QByteArray after = screen.pixels(rect);
                return before == after && sameAsShown(picture, after);
            }(),
            30000);
        if (rect.contains(inTarget))
            QCOMPARE(picture.pixelColor(inTarget - rect.topLeft()), targetRgb);
    }
    // The server refuses a strip reaching past the screen: the whole grab is
    // refused, not handed back with the strips before it.
    void aScreenGrabPastTheScreenIsRefused_data() {
        QTest::addColumn<QRect>("rect");
        QTest::newRow("wider than any grab") << QRect(0, 0, ScreenGrab::largestSide + 1, 10);
        QTest::newRow("the last strip past the bottom") << QRect(0, 0, 1280, 801);
        QTest::newRow("the first strip past the top") << QRect(0, -1, 1280, 801);
    }
    void aScreenGrabPastTheScreenIsRefused() {
        QFETCH(QRect, rect);
        QVERIFY(X11ScreenGrab().grab(rect).isNull());
    }

    void overlaysCoverBothMonitorsAndFollowTheTarget() {
        // A 1280 × 800 screen split into two monitors side by side.
        QVERIFY(Orv::Testing::splitIntoTwoMonitors());
        StoreTestEnvironment environment;
        X11Screens screens;
        QTRY_COMPARE(screens.screens().size(), 2);
        ProcProcessReader processes;
        X11RunningApps windows(processes, &screens);
        DesktopEntryFields entry;
        entry.desktopID = u"org.example.FocusTarget"_qs;
        entry.name = u"Focus Target"_qs;
        entry.startupWMClass = u"FocusTarget"_qs;
        windows.setDesktopEntries({entry});
        X11WindowSystem windowSystem;
        CountingScreenGrab screenGrab;
        X11BackgroundPixmaps backgroundPixmaps;
        FakeColorSchemePreference colorScheme;
        X11UserEventTime eventTime;
        const qint64 ownPid = QCoreApplication::applicationPid();
        FocusOverlays overlays{FocusOverlays::Services{screens, windowSystem, screenGrab,
                                                       backgroundPixmaps, windows, windows,
                                                       colorScheme, Clock::system(), ownPid}};
        SettingsStore settings;
        FocusController controller{FocusController::Services{
            settings, windows, windows, screens, eventTime, Clock::system(), overlays, ownPid}};

        // A white window under everything, a window of the user's on the
        // right monitor that counts its clicks, and the target on the left.
        TestWindows backdrop({u"backdrop"_qs, u"Backdrop"_qs, u"--color"_qs, u"#FFFFFF"_qs,
                              u"--geometry"_qs, u"1280x800+0+0"_qs});
        QVERIFY(backdrop.waitUntilMapped());
        X11KeyboardLayout layout;
        X11TestClient user(layout);
        const QRect clickable(900, 500, 200, 150);
        user.openWindow(clickable);
        std::unique_ptr<TestWindows> target = startTarget(u"300x200+120+150"_qs);
        QVERIFY(target->waitUntilMapped());
        const quint32 targetWindow = target->windows().constFirst();
        const auto shown = [&user](QPoint point) {
            const QByteArray bgrx = user.pixels(QRect(point, QSize(1, 1)));
            return bgrx.size() < 3 ? QColor()
                                   : QColor(quint8(bgrx[2]), quint8(bgrx[1]), quint8(bgrx[0]));
        };
        const auto dimmed = [&shown](QPoint point) {
            const QColor color = shown(point);
            return color.isValid() && color.red() > 120 && color.red() < 240;
        };
        const QPoint onLeft(520, 700);
        const QPoint onRight(700, 100);
        QTRY_COMPARE_WITH_TIMEOUT(shown(onLeft), QColor(Qt::white), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(shown(onRight), QColor(Qt::white), 30000);
        // The window layer has read the target's window and its application.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const RunningApp& app : windows.runningApps()) {
                    if (app.pid == target->pid() && app.desktopID == entry.desktopID)
                        return true;
                }
                return false;
            }(),
            30000);

        controller.startObserving();
        controller.enterFocus(FocusTarget{entry.desktopID, target->pid(), entry.name});
        QTRY_COMPARE_WITH_TIMEOUT(overlays.overlayCount(), 2, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(dimmed(onLeft) && dimmed(onRight), 30000);
        // Each overlay shows its picture, to the pixel, as its background:
        // nothing of Qt's paints over it.
        const auto showsItsPicture = [&](qsizetype screen, QPoint point) {
            const FocusBlurWindow* overlay =
                overlays.overlay(PanelGeometry::screenKey(screens.screens().at(screen)));
            return overlay && overlay->background() != BackgroundPixmaps::none &&
                   !overlay->hasBackingStore() &&
                   shown(point) ==
                       overlay->picture().pixelColor(point - overlay->geometry().topLeft());
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsItsPicture(0, onLeft) && showsItsPicture(1, onRight), 30000);
        const int firstGrabs = screenGrab.grabs();
        QCOMPARE(firstGrabs, 2);
        QTRY_COMPARE_WITH_TIMEOUT(shown(m_session.frameRect(targetWindow).center()), targetRgb,
                                  30000);

        // Moved onto the right monitor, it still shows as it draws itself;
        // where it was, the left monitor's overlay shows the glass of what
        // lies there now, from one new snapshot.
        const QPoint before = m_session.frameRect(targetWindow).center();
        QVERIFY(xdotool(
            {u"windowmove"_qs, u"--sync"_qs, QString::number(targetWindow), u"760"_qs, u"200"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(m_session.frameRect(targetWindow).left() >= 700, 30000);
        const QPoint after = m_session.frameRect(targetWindow).center();
        // The overlay of the monitor it is on leaves its frame out of its
        // shape, so it shows even where that overlay lies above it.
        FocusBlurWindow* rightOverlay =
            overlays.overlay(PanelGeometry::screenKey(screens.screens().at(1)));
        QTRY_VERIFY_WITH_TIMEOUT(!boundingShape(rightOverlay)
                                      .translated(rightOverlay->geometry().topLeft())
                                      .intersects(m_session.frameRect(targetWindow)),
                                 30000);
        QTRY_COMPARE_WITH_TIMEOUT(shown(after), targetRgb, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(dimmed(before), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(screenGrab.grabs(), firstGrabs + 1, 30000);

        // A click on the dimmed area reaches the window under it.
        const int presses = user.buttonPresses();
        user.click(clickable.center());
        QTRY_VERIFY_WITH_TIMEOUT(user.buttonPresses() > presses, 30000);
        QVERIFY(showsItsPicture(0, onLeft) && showsItsPicture(1, onRight));

        // The target quits: the overlays go.
        target.reset();
        QTRY_COMPARE_WITH_TIMEOUT(overlays.overlayCount(), 0, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(shown(onLeft), QColor(Qt::white), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(shown(onRight), QColor(Qt::white), 30000);
        // The mode used once, each monitor's next overlay waits ahead, mapped
        // off every screen, in neither the window manager's list of clients
        // nor the window layer's.
        const auto waitsOffScreen = [&](const ScreenDescription& screen) {
            const FocusBlurWindow* ready = overlays.readyWindow(PanelGeometry::screenKey(screen));
            if (!ready)
                return false;
            const auto id = quint32(ready->winId());
            return m_session.isViewable(id) &&
                   !m_session.clientRect(id).intersects(QRect(0, 0, 1280, 800)) &&
                   !m_session.clientList().contains(id) &&
                   std::ranges::none_of(windows.windows(),
                                        [id](const AppWindow& window) { return window.id == id; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(std::ranges::all_of(screens.screens(), waitsOffScreen), 30000);
        QCOMPARE(shown(onLeft), QColor(Qt::white));

        // It comes back: the overlays too, over a new snapshot.
        target = startTarget(u"300x200+200+400"_qs);
        QVERIFY(target->waitUntilMapped());
        QTRY_COMPARE_WITH_TIMEOUT(overlays.overlayCount(), 2, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(dimmed(onLeft) && dimmed(onRight), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(
            shown(m_session.frameRect(target->windows().constFirst()).center()), targetRgb, 30000);
        QVERIFY(screenGrab.grabs() >= firstGrabs + 2);

        controller.disableFocus();
        QTRY_COMPARE_WITH_TIMEOUT(shown(onLeft), QColor(Qt::white), 30000);
    }

private:
    X11Session m_session;
};

ORV_GUI_TEST_MAIN(FocusOnTwoMonitorsTest)
#include "tst_FocusOnTwoMonitors.moc"
