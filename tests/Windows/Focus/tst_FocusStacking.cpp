// SPDX-License-Identifier: GPL-3.0-or-later
// Focus mode on the real X display (openbox, no compositing manager): the
// engine and the overlays over the X11 window layer, with windows of the
// orv-test-window fixture. What the server shows is read back from the root
// window: the target's windows (all of them) and a dock stay above the
// glass, a window of another application, activated as a click or Alt+Tab
// does, comes above it with the keyboard, and a window of Orv's own shown
// over focus mode is drawn on the screen as it is typed in, while a new blur
// strength changes what the glass shows.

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
#include "StoreFiles.h"
#include "Windows/Focus/FocusBlurWindow.h"
#include "Windows/Focus/FocusController.h"
#include "Windows/Focus/FocusOverlays.h"
#include "X11TestClient.h"
#include "X11TestWindows.h"
#include "Xdotool.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QRegion>

#include <algorithm>
#include <memory>
#include <optional>

using namespace Orv;
using namespace Orv::Testing;

namespace {

const QColor targetRgb(0x30, 0x80, 0xFF);
const QColor otherRgb(0x30, 0xC0, 0x50);
const QColor dockRgb(0xD0, 0x30, 0x30);

DesktopEntryFields entry(const QString& desktopID, const QString& name, const QString& wmClass) {
    DesktopEntryFields fields;
    fields.desktopID = desktopID;
    fields.name = name;
    fields.startupWMClass = wmClass;
    return fields;
}

// A window of Orv's own, as the launcher panel is: a frameless floating
// panel that takes the keyboard, filled with one colour until a key is
// typed in it, then with another.
class OwnPanel final : public QRasterWindow {
public:
    static inline const QColor before{0xE0, 0x20, 0xE0};
    static inline const QColor typed{0xF0, 0xA0, 0x10};

    // Shown at `geometry` as the launcher panel is, floating above others.
    OwnPanel(const QRect& geometry, WindowSystem& windowSystem) {
        setFlags(Qt::Window | Qt::FramelessWindowHint);
        setGeometry(geometry);
        create();
        windowSystem.prepareFloatingPanel(winId());
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(QRect(QPoint(), size()), m_typed ? typed : before);
    }
    void keyPressEvent(QKeyEvent*) override {
        m_typed = true;
        update();
    }

private:
    bool m_typed = false;
};

// The window layer, the engine and the overlays over the X display, with a
// white window of the fixture program under everything.
struct StackingDesktop {
    StackingDesktop() {
        windows.setDesktopEntries(
            {target, entry(u"org.example.Other"_qs, u"Other"_qs, u"OtherApp"_qs)});
    }

    // Starts the target, the fixture program given `options`; true once its
    // windows are mapped.
    bool startTarget(const QStringList& options) {
        targetWindows.emplace(
            QStringList{u"focus-target"_qs, u"FocusTarget"_qs, u"--color"_qs, targetRgb.name()} +
            options);
        return targetWindows->waitUntilMapped();
    }

    // What the server shows at `point` of the screen.
    QColor shown(QPoint point) {
        const QByteArray bgrx = screen.pixels(QRect(point, QSize(1, 1)));
        return bgrx.size() < 3 ? QColor()
                               : QColor(quint8(bgrx[2]), quint8(bgrx[1]), quint8(bgrx[0]));
    }
    // Whether the glass covers `point`, where a window of colour `own` lies.
    bool underTheGlass(QPoint point, const QColor& own) {
        const QColor color = shown(point);
        return color.isValid() && color != own;
    }
    // Once the window layer has read the target's `count` windows, focus
    // mode on it: true once the glass shows at `free`, where the backdrop
    // lies.
    bool enterFocus(qsizetype count, QPoint free) {
        const bool read = QTest::qWaitFor(
            [&] {
                for (const RunningApp& app : windows.runningApps()) {
                    if (app.pid == targetWindows->pid() && app.desktopID == target.desktopID)
                        return app.windows.size() == count;
                }
                return false;
            },
            30000);
        if (!read)
            return false;
        controller.startObserving();
        controller.enterFocus(FocusTarget{target.desktopID, targetWindows->pid(), target.name});
        return QTest::qWaitFor([&] { return underTheGlass(free, Qt::white); }, 30000);
    }

    const DesktopEntryFields target =
        entry(u"org.example.FocusTarget"_qs, u"Focus Target"_qs, u"FocusTarget"_qs);
    StoreTestEnvironment environment;
    X11Screens screens;
    ProcProcessReader processes;
    X11RunningApps windows{processes, &screens};
    X11WindowSystem windowSystem;
    X11ScreenGrab screenGrab;
    X11BackgroundPixmaps backgroundPixmaps;
    FakeColorSchemePreference colorScheme;
    X11UserEventTime eventTime;
    const qint64 ownPid = QCoreApplication::applicationPid();
    FocusOverlays overlays{FocusOverlays::Services{screens, windowSystem, screenGrab,
                                                   backgroundPixmaps, windows, windows, colorScheme,
                                                   Clock::system(), ownPid}};
    SettingsStore settings;
    FocusController controller{FocusController::Services{
        settings, windows, windows, screens, eventTime, Clock::system(), overlays, ownPid}};
    X11KeyboardLayout layout;
    X11TestClient screen{layout};
    TestWindows backdrop{{u"backdrop"_qs, u"Backdrop"_qs, u"--color"_qs, u"#FFFFFF"_qs,
                          u"--geometry"_qs, u"1280x800+0+0"_qs}};
    std::optional<TestWindows> targetWindows;
};

} // namespace

class FocusStackingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_session.isValid(), "needs the X11 display of scripts/test.sh");
    }

    void whatStaysAboveTheGlassShowsOverIt() {
        // A dock along the bottom and another application's window, then
        // the target with two windows, which the window manager places side
        // by side.
        StackingDesktop desktop;
        QVERIFY(desktop.backdrop.waitUntilMapped());
        TestWindows dock({u"dock"_qs, u"Dock"_qs, u"--type"_qs, u"DOCK"_qs, u"--color"_qs,
                          dockRgb.name(), u"--geometry"_qs, u"1280x40+0+760"_qs,
                          u"--strut-partial"_qs, u"0,0,0,40,0,0,0,0,0,0,0,1279"_qs});
        QVERIFY(dock.waitUntilMapped());
        TestWindows other({u"other"_qs, u"OtherApp"_qs, u"--color"_qs, otherRgb.name(),
                           u"--geometry"_qs, u"360x260+820+380"_qs});
        QVERIFY(other.waitUntilMapped());
        QVERIFY(desktop.startTarget({u"--windows"_qs, u"2"_qs}));
        QCOMPARE(desktop.targetWindows->windows().size(), 2);
        const quint32 otherWindow = other.windows().constFirst();
        // A point of `window` that none of the other test windows covers,
        // read again each time: until the window manager has placed the
        // windows, their frames are where the clients asked.
        const auto uncovered = [&](quint32 window) {
            QRegion free(m_session.frameRect(window));
            for (const quint32 any : desktop.targetWindows->windows() + other.windows()) {
                if (any != window)
                    free -= m_session.frameRect(any);
            }
            return free.isEmpty() ? QPoint(-1, -1) : free.begin()->center();
        };
        const QPoint inDock(640, 780);
        const QPoint free(600, 700);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.shown(free), QColor(Qt::white), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.shown(inDock), dockRgb, 30000);
        for (const quint32 window : desktop.targetWindows->windows())
            QTRY_COMPARE_WITH_TIMEOUT(desktop.shown(uncovered(window)), targetRgb, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.shown(uncovered(otherWindow)), otherRgb, 30000);

        QVERIFY(desktop.enterFocus(2, free));
        QTRY_VERIFY_WITH_TIMEOUT(desktop.underTheGlass(uncovered(otherWindow), otherRgb), 30000);
        // Both of the target's windows, the focused one and the other, and
        // the dock show as they draw themselves.
        for (const quint32 window : desktop.targetWindows->windows())
            QTRY_COMPARE_WITH_TIMEOUT(desktop.shown(uncovered(window)), targetRgb, 30000);
        QCOMPARE(desktop.shown(inDock), dockRgb);

        // The other application's window activated, as a click on it through
        // the glass or Alt+Tab does: once the window manager has made it
        // active, it shows within half a second, and it has the keyboard.
        QVERIFY(xdotool({u"windowactivate"_qs, u"--sync"_qs, QString::number(otherWindow)}));
        QVERIFY2(
            QTest::qWaitFor([&] { return desktop.shown(uncovered(otherWindow)) == otherRgb; }, 500),
            qPrintable(desktop.shown(uncovered(otherWindow)).name()));
        QVERIFY(desktop.windowSystem.hasKeyboard(otherWindow));
        QCOMPARE(desktop.shown(inDock), dockRgb);
        QVERIFY(desktop.underTheGlass(free, Qt::white));
        // The target's windows, gone below the glass, show as glass made from
        // what they showed: none is left the dark box it was painted as
        // while it stood above the glass. The focused one stays uncovered
        // (the overlay's hole); once the glass is over the other, each shows
        // blue, sharp or through the glass.
        const auto targetColours = [&] {
            QList<QColor> colours;
            for (const quint32 window : desktop.targetWindows->windows())
                colours.append(desktop.shown(uncovered(window)));
            return colours;
        };
        QTRY_VERIFY_WITH_TIMEOUT(targetColours().count(targetRgb) < 2, 30000);
        for (const QColor& colour : targetColours())
            QVERIFY2(colour.blue() > 120, qPrintable(colour.name()));
        QVERIFY(desktop.underTheGlass(free, Qt::white));

        desktop.controller.disableFocus();
        QTRY_COMPARE_WITH_TIMEOUT(desktop.shown(free), QColor(Qt::white), 30000);
    }

    // Each screen's next overlay waits mapped before focus mode is first
    // entered, so entering only moves it in: parked, it shows on no screen
    // (the backdrop shows white wherever the target is not) and in no window
    // list a task bar or Alt+Tab reads; the same window then shows the
    // glass, and once the mode is left it waits parked again.
    void theNextOverlayWaitsMappedOffTheScreen() {
        StackingDesktop desktop;
        QVERIFY(desktop.backdrop.waitUntilMapped());
        QVERIFY(desktop.startTarget({u"--geometry"_qs, u"300x140+900+600"_qs}));
        const QRect root(0, 0, 1280, 800);
        // Whether every pixel of the backdrop on the screen, but for the
        // target's frame, is white.
        const auto showsNoGlass = [&] {
            const QRect backdrop =
                m_session.clientRect(desktop.backdrop.windows().constFirst()).intersected(root);
            const QRect target = m_session.frameRect(desktop.targetWindows->windows().constFirst());
            const QByteArray bgrx = desktop.screen.pixels(backdrop);
            if (backdrop.isEmpty() || bgrx.size() != backdrop.width() * backdrop.height() * 4)
                return false;
            for (int y = 0; y < backdrop.height(); ++y) {
                for (int x = 0; x < backdrop.width(); ++x) {
                    const qsizetype at = (qsizetype(y) * backdrop.width() + x) * 4;
                    if (!target.contains(backdrop.topLeft() + QPoint(x, y)) &&
                        bgrx.mid(at, 3) != QByteArray(3, char(0xFF)))
                        return false;
                }
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsNoGlass(), 30000);
        const QList<ScreenDescription> screens = desktop.screens.screens();
        QVERIFY(!screens.isEmpty());
        const QString key = PanelGeometry::screenKey(screens.constFirst());
        QTRY_VERIFY_WITH_TIMEOUT(desktop.overlays.readyWindow(key), 30000);
        const quint32 ready = quint32(desktop.overlays.readyWindow(key)->winId());
        // Mapped, placed off the root window, listed by no one.
        const auto waitsParked = [&] {
            return QTest::qWaitFor([&] { return m_session.isViewable(ready); }, 30000) &&
                   !m_session.clientRect(ready).intersects(root) &&
                   !m_session.clientList().contains(ready) &&
                   !m_session.stackingOrder().contains(ready);
        };
        QVERIFY(waitsParked());
        QVERIFY(showsNoGlass());

        const QPoint free(640, 760);
        QVERIFY(desktop.enterFocus(1, free));
        QCOMPARE(quint32(desktop.overlays.overlay(key)->winId()), ready);
        QVERIFY(m_session.clientRect(ready).contains(free));
        QVERIFY(!m_session.clientList().contains(ready));

        desktop.controller.disableFocus();
        QTRY_VERIFY_WITH_TIMEOUT(showsNoGlass(), 30000);
        QVERIFY(waitsParked());
    }

    // A window of Orv's shown over focus mode, as the launcher panel is
    // with its hot key, is drawn on the screen, also as a key is typed in
    // it; a new blur strength, as its Blur slider sets, changes what the
    // glass shows around a dark window under it.
    void orvsOwnWindowShowsOverTheGlass() {
        StackingDesktop desktop;
        QVERIFY(desktop.backdrop.waitUntilMapped());
        TestWindows covered({u"covered"_qs, u"Covered"_qs, u"--color"_qs, u"#202020"_qs,
                             u"--geometry"_qs, u"360x140+100+600"_qs});
        QVERIFY(covered.waitUntilMapped());
        QVERIFY(desktop.startTarget({u"--geometry"_qs, u"300x140+900+600"_qs}));
        const QPoint free(640, 760);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.shown(free), QColor(Qt::white), 30000);
        QVERIFY(desktop.enterFocus(1, free));

        OwnPanel panel(QRect(300, 150, 680, 300), desktop.windowSystem);
        panel.requestActivate();
        const QPoint inPanel(640, 300);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.shown(inPanel), OwnPanel::before, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(desktop.windowSystem.hasKeyboard(panel.winId()), 30000);
        desktop.screen.type("2");
        QTRY_COMPARE_WITH_TIMEOUT(desktop.shown(inPanel), OwnPanel::typed, 30000);

        // Around the covered window's edges, where the blur shows most.
        const QRect glass(60, 560, 440, 220);
        const QByteArray before = desktop.screen.pixels(glass);
        QVERIFY(!before.isEmpty());
        desktop.controller.setBlurOpacity(0.0);
        QTRY_VERIFY_WITH_TIMEOUT(desktop.screen.pixels(glass) != before, 30000);
        QCOMPARE(desktop.shown(inPanel), OwnPanel::typed);

        desktop.controller.disableFocus();
        QTRY_COMPARE_WITH_TIMEOUT(desktop.shown(free), QColor(Qt::white), 30000);
    }

    // The launcher shown as focus mode starts is in its first picture, but
    // leaves no mark on the glass: its card made shorter, the glass below
    // it is not dark; hidden, its place shows the glass of what lies there.
    void orvsWindowLeavesNoDarkBoxOnTheGlass() {
        StackingDesktop desktop;
        QVERIFY(desktop.backdrop.waitUntilMapped());
        QVERIFY(desktop.startTarget({u"--geometry"_qs, u"300x140+900+600"_qs}));
        const QPoint free(640, 760);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.shown(free), QColor(Qt::white), 30000);

        OwnPanel panel(QRect(300, 150, 680, 400), desktop.windowSystem);
        const QPoint belowCard(640, 450);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.shown(belowCard), OwnPanel::before, 30000);
        QVERIFY(desktop.enterFocus(1, free));
        QCOMPARE(desktop.shown(belowCard), OwnPanel::before);

        // Glass over the white backdrop: dimmed, but far from dark.
        const auto glassOverWhite = [&desktop](QPoint point) {
            const QColor color = desktop.shown(point);
            return color.isValid() && color != QColor(Qt::white) && color.red() > 120 &&
                   color.green() > 120 && color.blue() > 120;
        };
        panel.setMask(QRegion(0, 0, 680, 100));
        QTRY_VERIFY_WITH_TIMEOUT(desktop.shown(belowCard) != OwnPanel::before, 30000);
        const QColor belowShortCard = desktop.shown(belowCard);
        QVERIFY2(std::max({belowShortCard.red(), belowShortCard.green(), belowShortCard.blue()}) >
                     120,
                 qPrintable(belowShortCard.name()));
        QVERIFY(glassOverWhite(free));

        panel.hide();
        const QPoint inCard(640, 200);
        QTRY_VERIFY2_WITH_TIMEOUT(
            glassOverWhite(inCard) && glassOverWhite(belowCard),
            qPrintable(desktop.shown(inCard).name() + u' ' + desktop.shown(belowCard).name()),
            30000);

        desktop.controller.disableFocus();
        QTRY_COMPARE_WITH_TIMEOUT(desktop.shown(free), QColor(Qt::white), 30000);
    }

private:
    X11Session m_session;
};

ORV_GUI_TEST_MAIN(FocusStackingTest)
#include "tst_FocusStacking.moc"
