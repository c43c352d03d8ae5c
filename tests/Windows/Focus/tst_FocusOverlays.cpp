// SPDX-License-Identifier: GPL-3.0-or-later
// Focus mode's overlays over fakes, as windows of the X display: one per screen, their fades
// on the fake clock with a compositor, the snapshot without one, and the
// hole over the target's focused window.

#include "EventLoop.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/fake/FakeAppWindows.h"
#include "Platform/fake/FakeBackgroundPixmaps.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeColorSchemePreference.h"
#include "Platform/fake/FakeProcessReader.h"
#include "Platform/fake/FakeRunningApps.h"
#include "Platform/fake/FakeScreenGrab.h"
#include "Platform/fake/FakeScreens.h"
#include "Platform/fake/FakeWindowSystem.h"
#include "Shell/Panel/PanelGeometry.h"
#include "Windows/Focus/FocusBlurWindow.h"
#include "Windows/Focus/FocusOverlays.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSet>
#include <QThreadPool>

#include <algorithm>

using namespace Orv;
using namespace std::chrono_literals;
using Orv::Testing::runPostedEvents;

namespace {

constexpr uint ownUid = 1000;

const ScreenDescription left{1, QRectF(0, 0, 1280, 800), QRectF(0, 0, 1280, 800)};
const ScreenDescription right{2, QRectF(1280, 0, 1280, 800), QRectF(1280, 0, 1280, 800)};

QString keyOf(const ScreenDescription& screen) {
    return PanelGeometry::screenKey(screen);
}

// A desktop in memory with the editor (501) as the target, its window at
// (100, 200) 400 × 300 in y-up points on the left screen.
struct Desktop {
    explicit Desktop(bool compositing) {
        windowSystem.setCompositing(compositing);
        screens.setOriginInQt(QPointF(0, 800));
        screens.setScreens({left, right});
        editor.pid = 501;
        editor.startTime = 5010;
        editor.uid = ownUid;
        editor.name = QStringLiteral("Editor");
        editor.desktopID = QStringLiteral("org.example.Editor");
        editor.windows = {41};
        processes.set(editor.pid, {editor.startTime, ownUid, {}});
        runningApps.setRunningApps({editor});
        editorWindow.id = 41;
        editorWindow.pid = editor.pid;
        editorWindow.frame = QRectF(100, 200, 400, 300);
        appWindows.setWindows({editorWindow});
        settings.enabled = true;
        settings.targetBundleIdentifier = editor.desktopID;
        settings.targetProcessIdentifier = editor.pid;
    }

    // Lets snapshots taken on the thread pool come back.
    void waitForSnapshots() {
        QTest::qWait(0);
        QThreadPool::globalInstance()->waitForDone();
        runPostedEvents();
        QThreadPool::globalInstance()->waitForDone();
        runPostedEvents();
    }

    // The left screen's picture composed afresh: the grab with the
    // target's window painted over, blurred, the looks over it.
    QImage composedAfresh() const {
        QImage grab = screenGrab.grab(QRect(0, 0, 1280, 800));
        QPainter(&grab).fillRect(QRect(100, 300, 400, 300), Qt::black);
        const FocusLooks looks = FocusLooks::from(settings, false);
        QImage picture;
        composeFocusPicture(picture, blurredImage(grab, looks.blurRadius), looks);
        return picture;
    }

    // Whether a background was freed while a window still showed it, or a
    // window was handed one not (or no longer) uploaded.
    bool freedOnlyOnceReplaced() const {
        using Call = FakeBackgroundPixmaps::Call;
        QHash<quintptr, BackgroundPixmaps::Pixmap> shown;
        QSet<BackgroundPixmaps::Pixmap> uploaded;
        for (const Call& call : backgroundPixmaps.calls()) {
            switch (call.kind) {
            case Call::Upload:
                uploaded.insert(call.pixmap);
                break;
            case Call::SetBackground:
                if (call.pixmap != BackgroundPixmaps::none && !uploaded.contains(call.pixmap))
                    return false;
                shown.insert(call.window, call.pixmap);
                break;
            case Call::Release:
                // A destroyed window lets go of its own: only a live one counts.
                for (auto window = shown.cbegin(); window != shown.cend(); ++window) {
                    if (window.value() == call.pixmap && isLive(window.key()))
                        return false;
                }
                uploaded.remove(call.pixmap);
                break;
            }
        }
        return true;
    }
    bool isLive(quintptr window) const {
        for (const ScreenDescription& screen : {left, right}) {
            if (const FocusBlurWindow* overlay = overlays.overlay(keyOf(screen));
                overlay && overlay->winId() == window)
                return true;
        }
        return false;
    }

    RunningApp editor;
    AppWindow editorWindow;
    FocusSettings settings;
    FakeClock clock;
    FakeScreens screens;
    FakeWindowSystem windowSystem;
    FakeScreenGrab screenGrab;
    FakeBackgroundPixmaps backgroundPixmaps;
    FakeProcessReader processes;
    FakeRunningApps runningApps{processes, ownUid};
    FakeAppWindows appWindows{processes, ownUid};
    FakeColorSchemePreference colorScheme;
    FocusOverlays overlays{FocusOverlays::Services{screens, windowSystem, screenGrab,
                                                   backgroundPixmaps, appWindows, runningApps,
                                                   colorScheme, clock, 600}};
};

// How many calls the display server had when `window` was next exposed
// (or painted for an expose): Qt has handled all the server said before.
class ExposeWatch final : public QObject {
public:
    ExposeWatch(QWindow& window, const FakeBackgroundPixmaps& pixmaps)
        : m_pixmaps(pixmaps) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if ((event->type() == QEvent::Expose || event->type() == QEvent::Paint) && callsBefore < 0)
            callsBefore = m_pixmaps.calls().size();
        return false;
    }
    qsizetype callsBefore = -1;

private:
    const FakeBackgroundPixmaps& m_pixmaps;
};

} // namespace

class FocusOverlaysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(qGuiApp->nativeInterface<QNativeInterface::QX11Application>(),
                 "needs the X11 display of scripts/test.sh");
    }
    void cleanup() { runPostedEvents(); }

    // With a compositor: a screen added fades in its own overlay only.
    void aScreenAddedFadesInOnlyItsOwnOverlay() {
        Desktop desktop(true);
        desktop.overlays.apply({left}, desktop.settings);
        FocusBlurWindow* first = desktop.overlays.overlay(keyOf(left));
        QVERIFY(first);
        QVERIFY(first->isShown());
        QVERIFY(first->isTranslucent());
        QCOMPARE(first->opacity(), 0.0);
        QCOMPARE(desktop.windowSystem.overlays(), QList<quintptr>{first->winId()});
        QCOMPARE(desktop.windowSystem.blurredBehind(), QList<quintptr>{first->winId()});
        desktop.clock.advance(450ms);
        QVERIFY(first->opacity() > 0.3 && first->opacity() < 1);
        desktop.clock.advance(500ms);
        QCOMPARE(first->opacity(), 1.0);

        desktop.overlays.apply({left, right}, desktop.settings);
        QCOMPARE(desktop.overlays.overlay(keyOf(left)), first);
        FocusBlurWindow* second = desktop.overlays.overlay(keyOf(right));
        QVERIFY(second);
        QCOMPARE(second->opacity(), 0.0);
        QCOMPARE(first->opacity(), 1.0);
        desktop.clock.advance(FocusOverlays::fadeInDuration + 20ms);
        QCOMPARE(second->opacity(), 1.0);
        QCOMPARE(second->geometry(), QRect(1280, 0, 1280, 800));
    }

    void aScreenRemovedDropsItsOverlayAtOnce() {
        Desktop desktop(true);
        desktop.overlays.apply({left, right}, desktop.settings);
        desktop.clock.advance(1s);
        desktop.overlays.apply({right}, desktop.settings);
        QVERIFY(!desktop.overlays.overlay(keyOf(left)));
        QCOMPARE(desktop.overlays.overlayCount(), 1);
        QCOMPARE(desktop.overlays.retiringCount(), 0);
    }

    // Off, then on again within 0.45 s: the old overlays finish fading out
    // while new ones fade in; a retired overlay is never reused.
    void offThenOnWithinTheFadeOut() {
        Desktop desktop(true);
        desktop.overlays.apply({left}, desktop.settings);
        desktop.clock.advance(1s);
        FocusBlurWindow* old = desktop.overlays.overlay(keyOf(left));
        desktop.overlays.tearDown();
        QCOMPARE(desktop.overlays.overlayCount(), 0);
        QCOMPARE(desktop.overlays.retiringCount(), 1);
        desktop.clock.advance(200ms);
        QVERIFY(old->opacity() < 1 && old->opacity() > 0);
        desktop.overlays.apply({left}, desktop.settings);
        FocusBlurWindow* fresh = desktop.overlays.overlay(keyOf(left));
        QVERIFY(fresh && fresh != old);
        QCOMPARE(fresh->opacity(), 0.0);
        QCOMPARE(desktop.overlays.retiringCount(), 1);
        desktop.clock.advance(300ms);
        QCOMPARE(desktop.overlays.retiringCount(), 0);
        desktop.clock.advance(700ms);
        QCOMPARE(fresh->opacity(), 1.0);
        // A tear-down with nothing shown does nothing.
        desktop.overlays.tearDown();
        desktop.overlays.tearDown();
        QCOMPARE(desktop.overlays.retiringCount(), 1);
    }

    void theLooksFollowTheSettingsAndTheScheme() {
        Desktop desktop(true);
        desktop.colorScheme.setPreferredColorScheme(ColorScheme::Dark);
        desktop.overlays.apply({left}, desktop.settings);
        FocusBlurWindow* overlay = desktop.overlays.overlay(keyOf(left));
        QCOMPARE(overlay->looks(), FocusLooks::from(desktop.settings, true));
        desktop.colorScheme.setPreferredColorScheme(ColorScheme::Light);
        desktop.settings.dimOpacity = 0.5;
        desktop.overlays.apply({left}, desktop.settings);
        QCOMPARE(overlay->looks(), FocusLooks::from(desktop.settings, false));
    }

    // The target's focused window is left uncovered, and the hole follows it.
    void theHoleFollowsTheTargetsWindow() {
        Desktop desktop(true);
        desktop.overlays.apply({left, right}, desktop.settings);
        // y-up (100, 200) 400 × 300 is Qt (100, 300) on an 800-high screen.
        QCOMPARE(desktop.overlays.overlay(keyOf(left))->hole(), QRect(100, 300, 400, 300));
        QCOMPARE(desktop.overlays.overlay(keyOf(right))->hole(), QRect(-1180, 300, 400, 300));
        AppWindow moved = desktop.editorWindow;
        moved.frame.moveTo(1380, 0);
        desktop.appWindows.setWindows({moved});
        QCOMPARE(desktop.overlays.overlay(keyOf(right))->hole(), QRect(100, 500, 400, 300));
        // No window of the target: no hole.
        desktop.appWindows.setWindows({});
        desktop.overlays.apply({left, right}, desktop.settings);
        QCOMPARE(desktop.overlays.overlay(keyOf(left))->hole(), QRect());
    }

    // The window manager never stacks the unmanaged overlays: they are put
    // directly below the lowest window that stays above the glass, as they
    // show and whenever the active window or the window list changes. Those
    // are the active application's windows (all of them; the target while
    // none is known), Orv's own, and windows kept above such as docks; with
    // none of them the overlays go above everything.
    void theOverlaysGoBelowWhatStaysAboveTheGlass() {
        Desktop desktop(true);
        RunningApp terminal;
        terminal.pid = 502;
        terminal.startTime = 5020;
        terminal.uid = ownUid;
        terminal.desktopID = QStringLiteral("org.example.Terminal");
        const auto window = [](quint32 id, qint32 pid, int layer = 0) {
            AppWindow listed;
            listed.id = id;
            listed.pid = pid;
            listed.frame = QRectF(0, 0, 300, 200);
            listed.layer = layer;
            listed.topLevel = id + 1000;
            return listed;
        };
        AppWindow editor = desktop.editorWindow;
        editor.topLevel = 1041;
        const AppWindow terminalFront = window(52, 502);
        const AppWindow terminalBack = window(53, 502);
        const AppWindow other = window(61, 503);
        const AppWindow dock = window(71, 504, 20);
        const AppWindow orvPanel = window(81, 600, 3);
        desktop.appWindows.setWindows({dock, editor, other});
        // The sibling each shown overlay was last stacked below.
        const auto stackedBelow = [&desktop] {
            QHash<quintptr, quint32> last;
            for (const FakeWindowSystem::Stacking& stacking : desktop.windowSystem.stackings())
                last.insert(stacking.overlay, stacking.sibling);
            QList<quint32> siblings;
            for (const ScreenDescription& screen : {left, right}) {
                const FocusBlurWindow* overlay = desktop.overlays.overlay(keyOf(screen));
                siblings.append(overlay ? last.value(overlay->winId(), 999) : 999);
            }
            return siblings;
        };
        desktop.overlays.apply({left, right}, desktop.settings);
        // No frontmost application known yet: the target's window.
        QCOMPARE(stackedBelow(), QList<quint32>({1041, 1041}));

        // Another application activated, its two windows apart: the lower
        // one too stays above; the target's goes under the glass.
        desktop.appWindows.setWindows({terminalFront, dock, other, editor, terminalBack});
        desktop.appWindows.setFrontmostApp(terminal);
        desktop.appWindows.setActiveWindow(52);
        QCOMPARE(stackedBelow(), QList<quint32>({1053, 1053}));

        // Orv's panel mapped below them all, as a window manager may.
        const qsizetype before = desktop.windowSystem.stackings().size();
        desktop.appWindows.setWindows({terminalFront, other, orvPanel});
        QCOMPARE(stackedBelow(), QList<quint32>({1081, 1081}));
        QCOMPARE(desktop.windowSystem.stackings().size(), before + 2);

        // A dock alone stays above when the active application has no window.
        desktop.appWindows.setWindows({other, dock, editor});
        QCOMPARE(stackedBelow(), QList<quint32>({1071, 1071}));

        // Nothing that stays above, or no window manager's list: above all.
        desktop.appWindows.setWindows({other});
        QCOMPARE(stackedBelow(), QList<quint32>({0, 0}));
    }

    // Each screen's next overlay is made and marked as an overlay ahead, in
    // a turn of its own (not the one that leaves the mode), so entering the
    // mode only shows it; without a compositor it waits mapped off every
    // screen from the start, painting nothing, and once the mode has been
    // left the next one is the overlay left, its picture and background
    // gone, so leaving makes no window. A gone screen's goes, and one made
    // for the compositor's state before is not used.
    void theNextOverlaysAreMadeAhead() {
        for (const bool compositing : {false, true}) {
            Desktop desktop(compositing);
            // Made a step a turn, then (without a compositor) parked.
            QTRY_VERIFY(desktop.overlays.readyWindow(keyOf(left)) &&
                        desktop.overlays.readyWindow(keyOf(right)));
            FocusBlurWindow* readyLeft = desktop.overlays.readyWindow(keyOf(left));
            FocusBlurWindow* readyRight = desktop.overlays.readyWindow(keyOf(right));
            QTRY_COMPARE(readyLeft->isVisible() && readyRight->isVisible(), !compositing);
            runPostedEvents();
            for (FocusBlurWindow* ready : {readyLeft, readyRight}) {
                QCOMPARE(ready->isVisible(), !compositing);
                QVERIFY(!ready->isShown());
                QCOMPARE(ready->isTranslucent(), compositing);
                if (!compositing) {
                    QVERIFY(!ready->geometry().intersects(QRect(0, 0, 2560, 800)));
                    QCOMPARE(ready->background(), BackgroundPixmaps::none);
                }
            }
            QCOMPARE(readyRight->area(), QRect(1280, 0, 1280, 800));
            const QList<quintptr> marked{readyLeft->winId(), readyRight->winId()};
            QCOMPARE(desktop.windowSystem.overlays(), marked);

            desktop.overlays.apply({left}, desktop.settings);
            desktop.waitForSnapshots();
            QCOMPARE(desktop.overlays.overlay(keyOf(left)), readyLeft);
            QVERIFY(readyLeft->isShown());
            QCOMPARE(readyLeft->geometry(), QRect(0, 0, 1280, 800));
            QVERIFY(!desktop.overlays.readyWindow(keyOf(left)));
            QCOMPARE(desktop.windowSystem.overlays(), marked); // marked once

            desktop.screens.setScreens({left});
            runPostedEvents();
            QVERIFY(!desktop.overlays.readyWindow(keyOf(right)));

            desktop.overlays.tearDown();
            // Without a compositor at once, with one made in a turn of its own.
            QCOMPARE(desktop.overlays.readyWindow(keyOf(left)) == readyLeft, !compositing);
            QTRY_VERIFY([&] {
                const FocusBlurWindow* ready = desktop.overlays.readyWindow(keyOf(left));
                return ready && ready->isVisible() != compositing;
            }());
            FocusBlurWindow* next = desktop.overlays.readyWindow(keyOf(left));
            QCOMPARE(next == readyLeft, !compositing);
            QVERIFY(!next->isShown());
            // Marked once: made anew only with a compositor.
            QVERIFY(desktop.windowSystem.overlays().contains(next->winId()));
            QCOMPARE(desktop.windowSystem.overlays().size(), compositing ? 3 : 2);
            QCOMPARE(next->geometry().intersects(QRect(0, 0, 2560, 800)), compositing);
            if (!compositing) {
                QVERIFY(next->picture().isNull());
                QCOMPARE(next->background(), BackgroundPixmaps::none);
                QVERIFY(desktop.backgroundPixmaps.held().isEmpty());
                QVERIFY(desktop.freedOnlyOnceReplaced());
                // Mapped, Qt counts it exposed; it paints nothing while parked.
                QTRY_VERIFY(next->isExposed());
                runPostedEvents();
                QVERIFY(!next->hasBackingStore());
                // Brought in when the mode is entered again.
                desktop.overlays.apply({left}, desktop.settings);
                desktop.waitForSnapshots();
                QCOMPARE(desktop.overlays.overlay(keyOf(left)), next);
                QVERIFY(next->isShown());
                QCOMPARE(next->geometry(), QRect(0, 0, 1280, 800));
                QVERIFY(next->background() != BackgroundPixmaps::none);
                desktop.overlays.tearDown();
                QCOMPARE(desktop.overlays.readyWindow(keyOf(left)), next);
            }

            desktop.windowSystem.setCompositing(!compositing);
            desktop.overlays.apply({left}, desktop.settings);
            FocusBlurWindow* shown = desktop.overlays.overlay(keyOf(left));
            QVERIFY(shown != next);
            QCOMPARE(shown->isTranslucent(), !compositing);
            desktop.overlays.tearDown();
        }
    }

    // Entering the mode before the overlay's window waits parked (as the
    // overlays start) maps it at once, parked off every screen while its
    // snapshot is taken (the server has nothing to paint yet, where it has
    // the picture to put on once that is made); the picture brings it in and
    // becomes its background once it is shown in place.
    void aFirstOverlayWaitsParkedForItsSnapshot() {
        Desktop desktop(false);
        QVERIFY(!desktop.overlays.readyWindow(keyOf(left)));
        desktop.backgroundPixmaps.setHoldingUploads(true);
        desktop.overlays.apply({left}, desktop.settings);
        FocusBlurWindow* ready = desktop.overlays.overlay(keyOf(left));
        QVERIFY(ready);
        runPostedEvents(); // the worker starts, and waits to upload
        QCOMPARE(desktop.overlays.overlay(keyOf(left)), ready);
        QVERIFY(ready->isVisible());
        QVERIFY(!ready->isShown());
        QVERIFY(!ready->geometry().intersects(QRect(0, 0, 2560, 800)));
        QCOMPARE(ready->background(), BackgroundPixmaps::none);

        desktop.backgroundPixmaps.setHoldingUploads(false);
        desktop.waitForSnapshots();
        QVERIFY(ready->isShown());
        QCOMPARE(ready->geometry(), QRect(0, 0, 1280, 800));
        QVERIFY(ready->background() != BackgroundPixmaps::none);
        QTRY_VERIFY(std::ranges::any_of(
            desktop.backgroundPixmaps.calls(), [ready](const FakeBackgroundPixmaps::Call& call) {
                return call.kind == FakeBackgroundPixmaps::Call::SetBackground &&
                       call.window == ready->winId() && call.pixmap == ready->background();
            }));
        QVERIFY(desktop.freedOnlyOnceReplaced());
    }

    // Without a compositor: opaque, shown over a snapshot once it is taken,
    // never faded; gone at once when torn down.
    void withoutACompositorItShowsASnapshot() {
        Desktop desktop(false);
        desktop.overlays.apply({left}, desktop.settings);
        FocusBlurWindow* overlay = desktop.overlays.overlay(keyOf(left));
        QVERIFY(!overlay->isTranslucent());
        QVERIFY(!overlay->isShown());
        desktop.waitForSnapshots();
        QVERIFY(overlay->isShown());
        QCOMPARE(overlay->opacity(), 1.0);
        QCOMPARE(overlay->picture().size(), QSize(1280, 800));
        QCOMPARE(desktop.screenGrab.grabs(), 1);
        // Refreshes reuse it; a new strength alone blurs the kept grab again.
        desktop.overlays.apply({left}, desktop.settings);
        desktop.settings.blurOpacity = 0.1;
        desktop.overlays.apply({left}, desktop.settings);
        desktop.waitForSnapshots();
        QCOMPARE(desktop.screenGrab.grabs(), 1);
        QVERIFY(overlay->isShown());
        // New looks alone are painted over the kept blur, off the main thread.
        const int lightness = overlay->picture().pixelColor(640, 100).lightness();
        desktop.settings.dimOpacity = 0.5;
        desktop.overlays.apply({left}, desktop.settings);
        desktop.waitForSnapshots();
        QCOMPARE(desktop.screenGrab.grabs(), 1);
        QVERIFY(overlay->picture().pixelColor(640, 100).lightness() < lightness);

        desktop.overlays.tearDown();
        QCOMPARE(desktop.overlays.overlayCount(), 0);
        QCOMPARE(desktop.overlays.retiringCount(), 0);
    }

    // Each new picture is painted into one shown before: a picture is only
    // rewritten once nothing holds it any more, and each step shows exactly
    // its own looks, never a mix with an earlier step's.
    void aNewPictureNeverChangesOneStillHeld() {
        struct Step {
            double blur;
            double dim;
        };
        const Step steps[] = {{0.85, 0.18}, {0.1, 0.18}, {0.1, 0.5}, {0.5, 0.0}, {0.5, 0.5}};
        Desktop desktop(false);
        desktop.overlays.apply({left}, desktop.settings);
        desktop.waitForSnapshots();
        FocusBlurWindow* overlay = desktop.overlays.overlay(keyOf(left));
        QList<QImage> held;
        QList<QImage> copies;
        for (const Step& step : steps) {
            held.append(overlay->picture());
            copies.append(overlay->picture().copy());
            desktop.settings.blurOpacity = step.blur;
            desktop.settings.dimOpacity = step.dim;
            desktop.overlays.apply({left}, desktop.settings);
            desktop.waitForSnapshots();
            QCOMPARE(overlay->picture(), desktop.composedAfresh());
        }
        for (qsizetype i = 0; i < held.size(); ++i)
            QCOMPARE(held[i], copies[i]);
        // Let go, they are painted into again, each step still its own.
        held.clear();
        for (const Step& step : steps) {
            desktop.settings.blurOpacity = step.blur;
            desktop.settings.dimOpacity = step.dim;
            desktop.overlays.apply({left}, desktop.settings);
            desktop.waitForSnapshots();
            QCOMPARE(overlay->picture(), desktop.composedAfresh());
        }
    }

    // A drag: strengths come faster than pictures. One picture is composed
    // at a time, an older strength gives way to the newest, and the last one
    // is shown; the steps between get no picture of their own.
    void aDragShowsItsLastStrength() {
        Desktop desktop(false);
        desktop.overlays.apply({left}, desktop.settings);
        desktop.waitForSnapshots();
        const auto uploads = [&desktop] {
            return std::ranges::count_if(
                desktop.backgroundPixmaps.calls(), [](const FakeBackgroundPixmaps::Call& call) {
                    return call.kind == FakeBackgroundPixmaps::Call::Upload;
                });
        };
        const auto uploadsBefore = uploads();
        // Held, a picture stays at the server's door while newer strengths come.
        desktop.backgroundPixmaps.setHoldingUploads(true);
        for (int step = 0; step < 10; ++step) {
            desktop.settings.blurOpacity = 0.1 + 0.05 * step;
            desktop.overlays.apply({left}, desktop.settings);
            runPostedEvents();
        }
        desktop.backgroundPixmaps.setHoldingUploads(false);
        desktop.waitForSnapshots();
        QCOMPARE(desktop.overlays.overlay(keyOf(left))->picture(), desktop.composedAfresh());
        QCOMPARE(desktop.overlays.shownBlurRadius(keyOf(left)),
                 FocusLooks::from(desktop.settings, false).blurRadius);
        QVERIFY2(uploads() - uploadsBefore <= 2, qPrintable(QString::number(uploads())));
        QCOMPARE(desktop.backgroundPixmaps.held().size(), 1);
        QVERIFY(desktop.freedOnlyOnceReplaced());
    }

    // Without a compositor each picture is put on the display server by the
    // worker that composed it and shown as the overlay's background: the
    // window paints nothing itself, and the background it showed before is
    // freed only once the new one is set. Steps: a new strength, new looks,
    // both, and a new snapshot of another focused window of the target.
    void eachPictureIsTheBackgroundUploadedOffTheMainThread() {
        struct Step {
            double blur;
            double dim;
            bool newTargetWindow;
        };
        const Step steps[] = {
            {0.1, 0.18, false}, {0.1, 0.5, false}, {0.5, 0.0, false}, {0.5, 0.0, true}};
        Desktop desktop(false);
        desktop.overlays.apply({left}, desktop.settings);
        desktop.waitForSnapshots();
        FocusBlurWindow* overlay = desktop.overlays.overlay(keyOf(left));
        const auto showsItsPicture = [&] {
            return overlay->background() != BackgroundPixmaps::none &&
                   desktop.backgroundPixmaps.background(overlay->winId()) == overlay->picture() &&
                   overlay->picture() == desktop.composedAfresh();
        };
        // Brought in from where it waited parked: once Qt has heard of the move.
        QTRY_VERIFY(showsItsPicture());
        QTRY_VERIFY(overlay->isExposed());
        QVERIFY(!overlay->hasBackingStore());
        for (const Step& step : steps) {
            desktop.settings.blurOpacity = step.blur;
            desktop.settings.dimOpacity = step.dim;
            if (step.newTargetWindow) {
                AppWindow other = desktop.editorWindow;
                other.id = 42;
                desktop.appWindows.setWindows({other, desktop.editorWindow});
                desktop.appWindows.setActiveWindow(42);
            }
            const BackgroundPixmaps::Pixmap before = overlay->background();
            desktop.overlays.apply({left}, desktop.settings);
            desktop.waitForSnapshots();
            desktop.clock.advance(FocusOverlays::repaintWait);
            desktop.waitForSnapshots();
            QVERIFY(overlay->background() != before);
            // Once Qt has heard of the move when a new snapshot brought it in.
            QTRY_VERIFY(showsItsPicture());
            QTRY_VERIFY(overlay->isExposed());
            QVERIFY(!overlay->hasBackingStore());
        }
        QVERIFY(desktop.freedOnlyOnceReplaced());
        for (const FakeBackgroundPixmaps::Call& call : desktop.backgroundPixmaps.calls())
            QVERIFY(call.kind != FakeBackgroundPixmaps::Call::Upload || !call.onMainThread);
        // Only the one shown is still held, and that goes with the overlay.
        QCOMPARE(desktop.backgroundPixmaps.held().keys(), QList{overlay->background()});
        desktop.overlays.tearDown();
        QVERIFY(desktop.backgroundPixmaps.held().isEmpty());
    }

    // A picture that comes back after its overlay went is freed, not leaked:
    // a first snapshot, and a new strength's picture. Uploads wait until
    // the overlay is gone.
    void aPictureComingTooLateIsFreed() {
        for (const bool afterFirstSnapshot : {false, true}) {
            Desktop desktop(false);
            desktop.overlays.apply({left}, desktop.settings);
            if (afterFirstSnapshot) {
                desktop.waitForSnapshots();
                desktop.settings.blurOpacity = 0.1;
                desktop.overlays.apply({left}, desktop.settings);
            }
            desktop.backgroundPixmaps.setHoldingUploads(true);
            runPostedEvents(); // the worker starts
            desktop.overlays.tearDown();
            desktop.backgroundPixmaps.setHoldingUploads(false);
            desktop.waitForSnapshots();
            const QList<FakeBackgroundPixmaps::Call> calls = desktop.backgroundPixmaps.calls();
            QVERIFY(std::ranges::any_of(calls, [](const FakeBackgroundPixmaps::Call& call) {
                return call.kind == FakeBackgroundPixmaps::Call::Upload &&
                       call.pixmap != BackgroundPixmaps::none;
            }));
            QVERIFY(desktop.backgroundPixmaps.held().isEmpty());
            QVERIFY(desktop.freedOnlyOnceReplaced());
        }
    }

    // Left and entered again while the first snapshot is under way: that
    // snapshot, of the screen as it was, is never shown on the new overlay.
    void aSnapshotOfAnOverlayLeftIsNotShownOnTheNext() {
        Desktop desktop(false);
        desktop.screenGrab.setColor(Qt::red);
        desktop.backgroundPixmaps.setHoldingUploads(true);
        desktop.overlays.apply({left}, desktop.settings);
        runPostedEvents(); // the first worker starts, and waits to upload
        desktop.overlays.tearDown();
        desktop.screenGrab.setColor(Qt::blue);
        desktop.overlays.apply({left}, desktop.settings);
        runPostedEvents();
        const qsizetype callsBefore = desktop.backgroundPixmaps.calls().size();
        desktop.backgroundPixmaps.setHoldingUploads(false);
        desktop.waitForSnapshots();

        FocusBlurWindow* overlay = desktop.overlays.overlay(keyOf(left));
        QVERIFY(overlay->isShown());
        QCOMPARE(overlay->picture(), desktop.composedAfresh());
        // Handed over once the overlay is in place.
        QTRY_VERIFY(!desktop.backgroundPixmaps.background(overlay->winId()).isNull());
        const QList<FakeBackgroundPixmaps::Call> calls =
            desktop.backgroundPixmaps.calls().mid(callsBefore);
        QCOMPARE(std::ranges::count_if(calls,
                                       [&](const FakeBackgroundPixmaps::Call& call) {
                                           return call.kind ==
                                                      FakeBackgroundPixmaps::Call::SetBackground &&
                                                  call.window == overlay->winId() &&
                                                  call.pixmap != BackgroundPixmaps::none;
                                       }),
                 1);
        QVERIFY(desktop.freedOnlyOnceReplaced());
    }

    // When the server takes no picture the overlay paints the picture itself.
    void aRefusedUploadIsPaintedByTheWindow() {
        Desktop desktop(false);
        desktop.backgroundPixmaps.setRefuses(true);
        desktop.overlays.apply({left}, desktop.settings);
        desktop.waitForSnapshots();
        FocusBlurWindow* overlay = desktop.overlays.overlay(keyOf(left));
        QVERIFY(overlay->isShown());
        QCOMPARE(overlay->picture(), desktop.composedAfresh());
        QCOMPARE(overlay->background(), BackgroundPixmaps::none);
        QTRY_VERIFY(overlay->isExposed());
        QTRY_VERIFY(overlay->hasBackingStore());
    }

    // Another focused window of the target: hidden, a wait for the windows
    // below to repaint, a new snapshot, shown again. Each picture is handed
    // over once its window is shown: mapped with a picture, the server would
    // paint the whole screen before the show, which waits for the map, ends;
    // brought in from where it waited, only once Qt has heard of the move,
    // whose handling waits on the server, else behind that painting. The
    // hidden window keeps no picture, so the show paints no old one.
    void aNewTargetWindowTakesANewSnapshot() {
        Desktop desktop(false);
        desktop.overlays.apply({left}, desktop.settings);
        desktop.waitForSnapshots();
        FocusBlurWindow* overlay = desktop.overlays.overlay(keyOf(left));
        // The first picture is handed over once the overlay is in place.
        QTRY_VERIFY(!desktop.backgroundPixmaps.background(overlay->winId()).isNull());
        AppWindow other = desktop.editorWindow;
        other.id = 42;
        desktop.appWindows.setWindows({other, desktop.editorWindow});
        desktop.appWindows.setActiveWindow(42);
        desktop.overlays.apply({left}, desktop.settings);
        QVERIFY(!overlay->isShown());
        QVERIFY(desktop.backgroundPixmaps.background(overlay->winId()).isNull());
        const ExposeWatch broughtIn(*overlay, desktop.backgroundPixmaps);
        desktop.waitForSnapshots();
        QCOMPARE(desktop.screenGrab.grabs(), 1);
        desktop.clock.advance(FocusOverlays::repaintWait);
        desktop.waitForSnapshots();
        QCOMPARE(desktop.screenGrab.grabs(), 2);
        QVERIFY(overlay->isShown());
        QTRY_VERIFY(!desktop.backgroundPixmaps.background(overlay->winId()).isNull());
        using Call = FakeBackgroundPixmaps::Call;
        const QList<Call> calls = desktop.backgroundPixmaps.calls();
        QCOMPARE(std::ranges::count_if(calls,
                                       [](const Call& call) {
                                           return call.kind == Call::SetBackground &&
                                                  call.pixmap != BackgroundPixmaps::none;
                                       }),
                 2);
        for (const Call& call : calls)
            QVERIFY(call.kind != Call::SetBackground || call.pixmap == BackgroundPixmaps::none ||
                    call.windowShown);
        const auto lastSet =
            std::ranges::find_if(calls.crbegin(), calls.crend(), [](const Call& call) {
                return call.kind == Call::SetBackground && call.pixmap != BackgroundPixmaps::none;
            });
        QTRY_VERIFY(broughtIn.callsBefore >= 0);
        QVERIFY(calls.crend() - lastSet > broughtIn.callsBefore);
        QVERIFY(desktop.freedOnlyOnceReplaced());
    }

    // What stood above the glass as the screen was grabbed is drawn again
    // once nothing covers its place. The target's second window, gone below
    // the glass as another application is activated, is grabbed from the
    // screen before the overlay is restacked above it, so the overlay never
    // leaves the screen; a window of Orv's that is gone takes a new snapshot.
    // Orv's own window is never painted over: the launcher's card may get
    // shorter while it shows.
    void uncoveredPlacesAreDrawnAgainFromTheScreen() {
        Desktop desktop(false);
        desktop.screenGrab.setColor(Qt::white);
        const auto window = [](quint32 id, qint32 pid, QRectF frame) {
            AppWindow listed;
            listed.id = id;
            listed.pid = pid;
            listed.frame = frame;
            listed.topLevel = id + 1000;
            return listed;
        };
        // In y-up points over the 800-high left screen; the points below are
        // Qt's. The target's focused window (41) is the overlay's hole.
        AppWindow focused = desktop.editorWindow;
        focused.topLevel = 1041;
        const AppWindow second = window(43, 501, QRectF(600, 50, 300, 200));
        const AppWindow orvPanel = window(81, 600, QRectF(300, 650, 680, 100));
        const AppWindow terminalWindow = window(52, 502, QRectF(1000, 300, 200, 200));
        const QPoint onSecond(750, 650);
        const QPoint onPanel(640, 100);
        desktop.appWindows.setWindows({orvPanel, focused, second});
        desktop.overlays.apply({left}, desktop.settings);
        desktop.waitForSnapshots();
        FocusBlurWindow* overlay = desktop.overlays.overlay(keyOf(left));
        QVERIFY(overlay->isShown());
        QVERIFY(overlay->picture().pixelColor(onSecond).lightness() < 60);
        QVERIFY(overlay->picture().pixelColor(onPanel).lightness() > 150);

        RunningApp terminal;
        terminal.pid = 502;
        terminal.startTime = 5020;
        terminal.uid = ownUid;
        terminal.desktopID = QStringLiteral("org.example.Terminal");
        desktop.appWindows.setFrontmostApp(terminal);
        const qsizetype stackings = desktop.windowSystem.stackings().size();
        desktop.appWindows.setWindows({orvPanel, terminalWindow, focused, second});
        desktop.appWindows.setActiveWindow(52);
        // Until its place is grabbed, the second window stays above the glass.
        QCOMPARE(desktop.windowSystem.stackings().size(), stackings);
        desktop.waitForSnapshots();
        QCOMPARE(desktop.screenGrab.grabs(), 2);
        QTRY_VERIFY(overlay->picture().pixelColor(onSecond).lightness() > 150);
        QVERIFY(overlay->isShown());
        // Restacked once the picture made with it shows.
        QTRY_COMPARE(desktop.windowSystem.stackings().size(), stackings + 1);
        QCOMPARE(desktop.windowSystem.stackings().last().sibling, 1052u);

        // Orv's window gone: its place is grabbed anew once the windows
        // under it have had time to repaint.
        desktop.appWindows.setWindows({terminalWindow, focused, second});
        QVERIFY(!overlay->isShown());
        desktop.waitForSnapshots();
        QCOMPARE(desktop.screenGrab.grabs(), 2);
        desktop.clock.advance(FocusOverlays::repaintWait);
        desktop.waitForSnapshots();
        QCOMPARE(desktop.screenGrab.grabs(), 3);
        QVERIFY(overlay->isShown());
        QVERIFY(desktop.freedOnlyOnceReplaced());
    }

    void aRefusedGrabShowsTheLooksWithoutBlur() {
        Desktop desktop(false);
        desktop.screenGrab.setRefuses(true);
        Orv::Testing::LogCapture log;
        desktop.overlays.apply({left}, desktop.settings);
        desktop.waitForSnapshots();
        FocusBlurWindow* overlay = desktop.overlays.overlay(keyOf(left));
        QVERIFY(overlay->isShown());
        QVERIFY(overlay->picture().isNull());
        QCOMPARE(overlay->background(), BackgroundPixmaps::none);
        QTRY_VERIFY(overlay->hasBackingStore());
        QCOMPARE(log.lines(), QStringList{u"orv: could not capture the screen for focus mode"_qs});
    }
};

ORV_GUI_TEST_MAIN(FocusOverlaysTest)
#include "tst_FocusOverlays.moc"
