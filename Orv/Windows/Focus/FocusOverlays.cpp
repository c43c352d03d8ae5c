// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Focus/FocusOverlays.h"

#include "Core/Async/Async.h"
#include "Core/Async/OnPool.h"
#include "Platform/AppWindows.h"
#include "Platform/BackgroundPixmaps.h"
#include "Platform/ColorSchemePreference.h"
#include "Platform/RunningApps.h"
#include "Platform/ScreenGrab.h"
#include "Platform/Screens.h"
#include "Platform/WindowSystem.h"
#include "Shell/Panel/PanelGeometry.h"
#include "Windows/Focus/FocusBlurWindow.h"
#include "Windows/Focus/FocusTargetWindows.h"
#include "Windows/WindowsLogging.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QRegion>
#include <QScopeGuard>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stop_token>

namespace Orv {

namespace {

// Qt's offscreen platform makes every window it maps the active one.
bool mapsActivateWindows() {
    static const bool offscreen = QGuiApplication::platformName() == u"offscreen";
    return offscreen;
}

// A fade steps the window's opacity about once a frame.
constexpr std::chrono::milliseconds fadeStep{16};

QEasingCurve bezier(QPointF first, QPointF second) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(first, second, QPointF(1, 1));
    return curve;
}

// What a snapshot's worker hands back: the grab with the covered windows
// painted over, that at half size, its blur, that scaled up with the looks
// painted over it, and that as uploaded to the display server (`none` when
// it refused).
struct Snapshot {
    QImage grabbed;
    SmallBlur halvedGrab;
    SmallBlur blurred;
    QImage picture;
    BackgroundPixmaps::Pixmap pixmap = BackgroundPixmaps::none;
};

// Frees the upload of `made` unless it was handed on (set to `none`), as
// when the picture came too late to be shown.
auto releasingUnshown(Snapshot& made, BackgroundPixmaps& pixmaps) {
    return qScopeGuard([&made, &pixmaps] {
        if (made.pixmap != BackgroundPixmaps::none)
            pixmaps.release(made.pixmap);
    });
}

// Freeing a screen's pictures (8 MB each at 1920 × 1080) hands their pages
// back to the system, several milliseconds in all: the thread pool does it.
void freeOnPool(QList<QImage> pictures) {
    QThreadPool::globalInstance()->start(
        [pictures = std::move(pictures)]() mutable { pictures.clear(); });
}

// `inQt` (Qt logical coordinates) in device pixels of the overlay whose
// device-pixel rectangle on the display is `pixels`.
QRect devicePixelsIn(const QRectF& inQt, qreal ratio, const QRect& pixels) {
    return QRectF(inQt.topLeft() * ratio, inQt.size() * ratio)
        .toAlignedRect()
        .translated(-pixels.topLeft());
}

// `rect` grown to even edges, so it covers whole pixels of a half-size
// picture, within `bounds`.
QRect evenAligned(const QRect& rect, const QRect& bounds) {
    const int left = rect.left() & ~1;
    const int top = rect.top() & ~1;
    const int right = (rect.left() + rect.width() + 1) & ~1;
    const int bottom = (rect.top() + rect.height() + 1) & ~1;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(bounds);
}

// The panel keys of `screens`, in their order.
QStringList screenKeys(const QList<ScreenDescription>& screens) {
    QStringList keys;
    for (const ScreenDescription& screen : screens)
        keys.append(PanelGeometry::screenKey(screen));
    return keys;
}

} // namespace

/// One screen's overlay and what it is doing.
struct FocusOverlays::Overlay {
    QString key;
    ScreenDescription screen;
    std::unique_ptr<FocusBlurWindow> window;
    Clock* clock = nullptr;
    // The running fade, if any.
    Clock::TimerId fadeTimer = 0;
    // The latest snapshot asked for: a late one is dropped.
    quint64 generation = 0;
    bool snapshotPending = false;
    // The picture being composed from the kept grab, if any: its radius,
    // and how to tell its blur that a newer strength made it unwanted.
    bool composing = false;
    int composingRadius = 0;
    // The kept grab changed since the shown picture was blurred from it.
    bool blurStale = false;
    // A place grabbed from the screen waits for the picture made with it:
    // until then the overlays are not restacked above it.
    bool redrawWaits = false;
    // Where the shown picture may not show what lies under the glass: the
    // windows that stood above the glass as it was grabbed.
    QList<GlassCover> stale;
    std::stop_source blurStop;
    // The kept grab (device pixels) at half size, its blur, the radius of
    // that and the looks the shown picture was composed with.
    SmallBlur halvedGrab;
    SmallBlur blurred;
    int blurredRadius = 0;
    FocusLooks composedLooks;
    // The picture shown before the current one (at first the whole grab),
    // painted into by the next one composed from the kept grab: by that
    // compose's worker while `composing`, else only by the main thread. A
    // stopped compose leaves it.
    std::shared_ptr<QImage> spare = std::make_shared<QImage>();

    ~Overlay() {
        if (fadeTimer != 0)
            clock->cancel(fadeTimer);
        // A running compose still paints into the spare; a window kept for
        // another use has handed its picture over already.
        QList<QImage> pictures{std::move(halvedGrab.image), std::move(blurred.image)};
        if (window)
            pictures.append(window->takePicture());
        if (!composing)
            pictures.append(std::exchange(*spare, {}));
        freeOnPool(std::move(pictures));
    }
};

FocusOverlays::FocusOverlays(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services) {
    connect(&m_services.appWindows, &AppWindows::windowsChanged, this, [this] {
        if (m_overlays.empty())
            return;
        updateHoles();
        restack();
    });
    // The window manager stacks only the windows it manages: each change of
    // theirs, and each activation, restacks the overlays by hand.
    connect(&m_services.appWindows, &AppWindows::activeWindowChanged, this, [this] {
        if (!m_overlays.empty())
            restack();
    });
    connect(&m_services.screens, &Screens::screensChanged, this,
            &FocusOverlays::scheduleReadyWindows);
    scheduleReadyWindows();
}

FocusOverlays::~FocusOverlays() {
    m_picturesDone->acquire(m_picturesStarted);
}

FocusOverlays::Overlay* FocusOverlays::find(const QString& key) const {
    for (const auto& overlay : m_overlays) {
        if (overlay->key == key)
            return overlay.get();
    }
    return nullptr;
}

FocusBlurWindow* FocusOverlays::overlay(const QString& key) const {
    const Overlay* found = find(key);
    return found ? found->window.get() : nullptr;
}

int FocusOverlays::shownBlurRadius(const QString& key) const {
    const Overlay* found = find(key);
    return found && !found->window->picture().isNull() ? found->blurredRadius : 0;
}

FocusBlurWindow* FocusOverlays::readyWindow(const QString& key) const {
    for (const auto& [readyKey, window] : m_ready) {
        if (readyKey == key)
            return window.get();
    }
    return nullptr;
}

std::unique_ptr<FocusBlurWindow> FocusOverlays::takeReadyWindow(const QString& key,
                                                                bool compositing) {
    const auto found = std::ranges::find_if(m_ready, [&key, compositing](const auto& ready) {
        return ready.first == key && ready.second->isTranslucent() == compositing;
    });
    if (found == m_ready.end())
        return std::make_unique<FocusBlurWindow>(compositing, m_services.backgroundPixmaps);
    std::unique_ptr<FocusBlurWindow> window = std::move(found->second);
    m_ready.erase(found);
    return window;
}

void FocusOverlays::scheduleReadyWindows() {
    if (std::exchange(m_readyScheduled, true))
        return;
    // A turn of its own: not the one that leaves the mode or handles the
    // screens' change.
    QTimer::singleShot(0, this, [this] {
        m_readyScheduled = false;
        makeReadyWindows();
    });
}

void FocusOverlays::makeReadyWindows() {
    const bool compositing = m_services.windowSystem.isCompositing();
    const QList<ScreenDescription> screens = m_services.screens.screens();
    const QStringList keys = screenKeys(screens);
    // Those of gone screens, or made for the compositor's state before, go.
    std::erase_if(m_ready, [&keys, compositing](const auto& ready) {
        return !keys.contains(ready.first) || ready.second->isTranslucent() != compositing;
    });
    // One step a turn, each waiting on the server: made and marked, then
    // (without a compositor) parked.
    const QPointF origin = m_services.screens.originInQt();
    for (const ScreenDescription& screen : screens) {
        const QString key = PanelGeometry::screenKey(screen);
        if (find(key))
            continue;
        if (FocusBlurWindow* ready = readyWindow(key)) {
            // A snapshot's overlay waits mapped, off the screens, from the
            // start: entering the mode, the first time too, then moves it in
            // without waiting for the server, which may be busy painting.
            // One that fades in with a compositor is mapped as it starts: a
            // compositor would keep a screen-sized picture of a mapped one.
            // Nor on Qt's offscreen platform: it makes every window it maps
            // the active one, so a parked overlay would take the keyboard
            // from the panel, and there is no server to save a wait on.
            if (compositing || ready->isVisible() || mapsActivateWindows())
                continue;
            ready->park();
        } else {
            auto window =
                std::make_unique<FocusBlurWindow>(compositing, m_services.backgroundPixmaps);
            window->setArea(Screens::toQt(screen.frame, origin).toAlignedRect());
            window->create();
            m_services.windowSystem.prepareOverlay(window->winId());
            window->markedAsOverlay = true;
            m_ready.emplace_back(key, std::move(window));
        }
        scheduleReadyWindows();
        return;
    }
}

bool FocusOverlays::isDark() const {
    if (const auto scheme = m_services.colorScheme.preferredColorScheme())
        return *scheme == ColorScheme::Dark;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void FocusOverlays::apply(const QList<ScreenDescription>& screens, const FocusSettings& settings) {
    m_settings = settings;
    m_looks = FocusLooks::from(settings, isDark());
    const bool compositing = m_services.windowSystem.isCompositing();

    const QStringList keys = screenKeys(screens);
    // A gone screen's overlay goes at once, without a fade.
    const auto gone = std::erase_if(
        m_overlays, [&keys](const auto& overlay) { return !keys.contains(overlay->key); });
    if (gone > 0)
        scheduleReadyWindows();

    const std::optional<quint32> target = targetWindow();
    const bool targetChanged = target != m_targetWindow;
    m_targetWindow = target;

    const QPointF origin = m_services.screens.originInQt();
    for (const ScreenDescription& screen : screens) {
        const QString key = PanelGeometry::screenKey(screen);
        Overlay* overlay = find(key);
        const bool made = !overlay;
        if (made) {
            auto fresh = std::make_unique<Overlay>();
            fresh->key = key;
            fresh->screen = screen;
            fresh->clock = &m_services.clock;
            fresh->window = takeReadyWindow(key, compositing);
            overlay = fresh.get();
            m_overlays.push_back(std::move(fresh));
        }
        const bool screenChanged = overlay->screen != screen;
        overlay->screen = screen;
        overlay->window->setArea(Screens::toQt(screen.frame, origin).toAlignedRect());
        overlay->window->setLooks(m_looks);
        if (overlay->window->isTranslucent()) {
            if (!overlay->window->isShown())
                show(*overlay);
        } else if (made || (!overlay->window->isShown() && !overlay->snapshotPending)) {
            snapshot(*overlay, std::chrono::milliseconds(0));
        } else if (targetChanged || screenChanged) {
            snapshot(*overlay, repaintWait);
        } else {
            restyle(*overlay);
        }
    }
    updateHoles();
}

void FocusOverlays::tearDown() {
    if (m_overlays.empty())
        return;
    auto overlays = std::move(m_overlays);
    m_overlays.clear();
    m_targetWindow.reset();
    for (auto& overlay : overlays)
        retire(std::move(overlay));
    scheduleReadyWindows();
}

void FocusOverlays::retire(std::unique_ptr<Overlay> overlay) {
    if (!overlay->window->isTranslucent()) {
        // Gone at once, no fades without a compositor. Its window, parked,
        // is the screen's next overlay: leaving the mode neither destroys a
        // window nor makes one, each several round trips to the server.
        if (!readyWindow(overlay->key)) {
            freeOnPool({overlay->window->setAside()});
            m_ready.emplace_back(overlay->key, std::move(overlay->window));
        }
        return;
    }
    if (!overlay->window->isShown())
        return; // never shown: nothing to fade
    Overlay& retiring = *overlay;
    m_retiring.push_back(std::move(overlay));
    fade(retiring, 0.0, fadeOutDuration, false);
}

void FocusOverlays::show(Overlay& overlay) {
    FocusBlurWindow& window = *overlay.window;
    if (!std::exchange(window.markedAsOverlay, true))
        m_services.windowSystem.prepareOverlay(window.winId());
    if (window.isTranslucent()) {
        m_services.windowSystem.setBlurBehind(window.winId(), true);
        if (!window.didFadeIn) {
            window.didFadeIn = true;
            window.setOpacity(0);
            fade(overlay, 1.0, fadeInDuration, true);
        }
    }
    window.bringIn();
    m_services.windowSystem.stackOverlay(window.winId(), stackingSibling());
}

quint32 FocusOverlays::stackingSibling() const {
    return overlaySibling(m_services.appWindows.windows(), activeApp(), m_services.ownPid);
}

void FocusOverlays::restack() {
    // A place being grabbed, or drawn into the picture, must still show:
    // the overlays go above it after.
    if (m_redrawsUnderWay > 0 ||
        std::ranges::any_of(m_overlays, [](const auto& overlay) { return overlay->redrawWaits; }))
        return;
    const QList<GlassCover> above = windowsAboveGlass();
    QRegion coveredNow;
    for (const GlassCover& cover : above)
        coveredNow += cover.frame.toAlignedRect();
    const QPointF origin = m_services.screens.originInQt();
    QHash<quint32, QRectF> framesNow;
    for (const AppWindow& window : m_services.appWindows.windows())
        framesNow.insert(window.id, Screens::toQt(window.frame, origin));
    bool redrawing = false;
    for (const auto& overlay : m_overlays) {
        FocusBlurWindow& window = *overlay->window;
        if (window.isTranslucent() || !window.isShown() || overlay->snapshotPending)
            continue;
        // A place the picture shows wrongly (a window above the glass as it
        // was grabbed; under one come above since, it shows the glass as
        // grabbed, as everywhere) that nothing covers any more: a
        // window still where it was (gone below the glass) still shows, the
        // overlays being below it until they are restacked; where one moved
        // or went, only the overlay shows.
        const QRect area = window.area();
        const QRegion hole = QRegion(window.hole()).translated(area.topLeft());
        QList<QRectF> stillShown;
        bool left = false;
        for (const GlassCover& was : std::as_const(overlay->stale)) {
            const QRect place = was.frame.toAlignedRect().intersected(area);
            if (place.isEmpty() || (QRegion(place) - coveredNow - hole).isEmpty())
                continue;
            if (framesNow.value(was.window) == was.frame)
                stillShown.append(was.frame);
            else
                left = true;
        }
        if (left) {
            snapshot(*overlay, repaintWait);
            continue;
        }
        if (!stillShown.isEmpty()) {
            redrawFromScreen(*overlay, stillShown);
            redrawing = true;
        }
    }
    if (redrawing)
        return;
    // Asked again on every change, also of the same sibling: a window the
    // manager put between the two has come above the overlay.
    const quint32 sibling = stackingSibling();
    for (const auto& overlay : m_overlays) {
        if (overlay->window->isShown())
            m_services.windowSystem.stackOverlay(overlay->window->winId(), sibling);
    }
}

void FocusOverlays::fade(Overlay& overlay, qreal to, std::chrono::milliseconds duration,
                         bool fadingIn) {
    if (overlay.fadeTimer != 0)
        m_services.clock.cancel(std::exchange(overlay.fadeTimer, 0));
    const QEasingCurve curve = fadingIn ? bezier({0.33, 0}, {0.2, 1}) : bezier({0.4, 0}, {0.3, 1});
    const qreal from = overlay.window->opacity();
    const QDateTime start = m_services.clock.now();
    Overlay* fading = &overlay;
    auto step = std::make_shared<std::function<void()>>();
    *step = [this, fading, curve, from, to, start, duration, fadingIn,
             weakStep = std::weak_ptr(step)] {
        const qint64 elapsed = start.msecsTo(m_services.clock.now());
        const qreal progress = std::clamp(qreal(elapsed) / qreal(duration.count()), 0.0, 1.0);
        fading->window->setOpacity(from + (to - from) * curve.valueForProgress(progress));
        fading->fadeTimer = 0;
        if (progress < 1) {
            if (const auto next = weakStep.lock())
                fading->fadeTimer = m_services.clock.callAfter(fadeStep, [next] { (*next)(); });
            return;
        }
        if (fadingIn)
            return;
        // Faded out: the overlay goes; nothing of it is touched after this.
        fading->window->hide();
        std::erase_if(m_retiring,
                      [fading](const auto& retiring) { return retiring.get() == fading; });
    };
    overlay.fadeTimer = m_services.clock.callAfter(fadeStep, [step] { (*step)(); });
}

std::optional<RunningApp> FocusOverlays::targetApp() const {
    const QList<RunningApp> apps = m_services.runningApps.runningApps();
    if (std::optional<RunningApp> target = runningFocusTarget(m_settings, apps))
        return target;
    const QHash<qint32, QString> desktopIDs = desktopIDsByPid(apps);
    for (const RunningApp& app : apps) {
        if (isFocusTarget(app.pid, m_settings, desktopIDs))
            return app;
    }
    return std::nullopt;
}

std::optional<RunningApp> FocusOverlays::activeApp() const {
    if (std::optional<RunningApp> frontmost = m_services.appWindows.frontmostApp())
        return frontmost;
    return targetApp();
}

QList<FocusOverlays::GlassCover> FocusOverlays::windowsAboveGlass() const {
    const std::optional<RunningApp> active = activeApp();
    const QHash<qint32, QString> desktopIDs = desktopIDsByPid(m_services.runningApps.runningApps());
    const QPointF origin = m_services.screens.originInQt();
    QList<GlassCover> above;
    for (const AppWindow& window : m_services.appWindows.windows()) {
        if (!staysAboveGlass(window, active, m_services.ownPid))
            continue;
        above.append(
            {window.id, Screens::toQt(window.frame, origin),
             window.pid != m_services.ownPid && isFocusTarget(window.pid, m_settings, desktopIDs)});
    }
    return above;
}

std::optional<quint32> FocusOverlays::targetWindow() const {
    const std::optional<RunningApp> target = targetApp();
    if (!target)
        return std::nullopt;
    const std::optional<AppWindow> window = m_services.appWindows.focusedWindow(target->identity());
    return window ? std::optional(window->id) : std::nullopt;
}

void FocusOverlays::updateHoles() {
    std::optional<QRect> hole;
    if (m_targetWindow) {
        for (const AppWindow& window : m_services.appWindows.windows()) {
            if (window.id == *m_targetWindow) {
                hole = Screens::toQt(window.frame, m_services.screens.originInQt()).toAlignedRect();
                break;
            }
        }
    }
    for (const auto& overlay : m_overlays) {
        const QRect area = overlay->window->area();
        overlay->window->setHole(hole ? hole->translated(-area.topLeft()) : QRect());
    }
}

void FocusOverlays::snapshot(Overlay& overlay, std::chrono::milliseconds wait) {
    // Numbered across overlays: a snapshot still under way for an overlay
    // that left is never taken for a later overlay of its screen.
    const quint64 generation = overlay.generation = ++m_lastSnapshot;
    overlay.snapshotPending = true;
    // A new picture comes instead: the other overlays need not wait for it.
    if (std::exchange(overlay.redrawWaits, false))
        QTimer::singleShot(0, this, &FocusOverlays::restack);
    if (wait.count() > 0) {
        overlay.window->hideUntilNextPicture();
    } else if (!overlay.window->isVisible()) {
        // Not parked yet (the mode entered before its window's turn came):
        // mapped now, off every screen. Qt's show() waits on the server
        // twice, which has nothing to paint yet; once the picture is made
        // it is busy putting it on, and bringing the window in waits on
        // nothing.
        overlay.window->park();
    }
    const QPointer<FocusOverlays> self(this);
    startTask([self, key = overlay.key, generation, wait,
               &clock = m_services.clock](CancellationToken) -> QCoro::Task<> {
        if (wait.count() > 0)
            co_await sleep(clock, wait);
        if (!self)
            co_return;
        Overlay* shown = self->find(key);
        if (!shown || shown->generation != generation)
            co_return;
        const ScreenDescription screen = shown->screen;
        const qreal ratio = shown->window->devicePixelRatio();
        const QRect logical = shown->window->area();
        const QRect pixels(
            QPoint(qRound(logical.x() * ratio), qRound(logical.y() * ratio)),
            QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
        // What stands above the glass is no part of it: each place is drawn
        // again once uncovered (`restack`). The target's windows are painted
        // over, so no blurred copy of them glows around them; Orv's are not,
        // as a picture taken while the launcher shows would keep a dark box
        // under the launcher's card however short it gets.
        const QList<GlassCover> above = self->windowsAboveGlass();
        QList<QRect> covered;
        for (const GlassCover& cover : above) {
            if (cover.target)
                covered.append(devicePixelsIn(cover.frame, ratio, pixels));
        }
        const int radius = qRound(self->m_looks.blurRadius * ratio);
        const FocusLooks looks = self->m_looks;
        const QColor fill = Qt::black;
        const ScreenGrab* grabber = &self->m_services.screenGrab;
        BackgroundPixmaps* pixmaps = &self->m_services.backgroundPixmaps;
        ++self->m_picturesStarted;
        // Not awaited as a QFuture: its watcher would take the future's
        // lock on this thread while the worker may hold it.
        auto taking =
            onPool(*QThreadPool::globalInstance(), [grabber, pixmaps, pixels, covered, fill, radius,
                                                    looks, done = self->m_picturesDone] {
                const auto sayDone = qScopeGuard([&done] { done->release(); });
                Snapshot taken;
                taken.grabbed = grabber->grab(pixels);
                if (taken.grabbed.isNull())
                    return taken;
                {
                    QPainter painter(&taken.grabbed);
                    for (const QRect& rect : covered)
                        painter.fillRect(rect, fill);
                }
                SnapshotPictures made = snapshotPictures(taken.grabbed, radius, looks);
                taken.halvedGrab = std::move(made.halvedGrab);
                taken.blurred = std::move(made.blurred);
                taken.picture = std::move(made.picture);
                taken.pixmap = pixmaps->upload(taken.picture);
                return taken;
            });
        Snapshot pictures = co_await taking;
        if (!self)
            co_return;
        const auto releaseUnshown = releasingUnshown(pictures, *pixmaps);
        // What is not kept (all of a late snapshot) is freed on the pool.
        QList<QImage> unkept;
        const auto freeUnkept = qScopeGuard([&unkept, &pictures] {
            unkept += {std::move(pictures.grabbed), std::move(pictures.halvedGrab.image),
                       std::move(pictures.blurred.image), std::move(pictures.picture)};
            freeOnPool(std::move(unkept));
        });
        shown = self->find(key);
        if (!shown || shown->generation != generation || shown->screen != screen)
            co_return;
        shown->snapshotPending = false;
        if (pictures.grabbed.isNull() && !std::exchange(self->m_captureFailureLogged, true))
            qCWarning(lcFocus).noquote() << "orv: could not capture the screen for focus mode";
        unkept.append(std::exchange(shown->halvedGrab, pictures.halvedGrab).image);
        unkept.append(std::exchange(shown->blurred, pictures.blurred).image);
        shown->stale = above;
        shown->blurStale = false;
        shown->blurredRadius = radius;
        shown->composedLooks = looks;
        // Brought in before it has its picture: one brought in with a picture
        // as its background has the whole screen painted before anything
        // the server does next. Without one, it is painted afterwards while
        // this thread goes on.
        self->show(*shown);
        unkept.append(shown->window->setPicture(
            pictures.picture, std::exchange(pictures.pixmap, BackgroundPixmaps::none)));
        // The whole grab, no longer needed, is the canvas of the next
        // picture: one of its size is not made afresh for the first step of
        // a drag. Not while a compose from the earlier grab paints the spare.
        if (!shown->composing)
            unkept.append(std::exchange(*shown->spare, std::exchange(pictures.grabbed, {})));
        // The looks may have changed while it was taken.
        self->restyle(*shown);
    });
}

void FocusOverlays::restyle(Overlay& overlay) {
    if (overlay.halvedGrab.isNull() || overlay.snapshotPending)
        return;
    const int radius = qRound(m_looks.blurRadius * overlay.window->devicePixelRatio());
    if (overlay.composing) {
        // One picture is composed at a time: a blur for an older strength
        // stops early, and this one starts once it has.
        if (radius != overlay.composingRadius)
            overlay.blurStop.request_stop();
        return;
    }
    const bool blurKept = !overlay.blurStale && radius == overlay.blurredRadius;
    if (blurKept && m_looks == overlay.composedLooks)
        return;
    overlay.composing = true;
    overlay.composingRadius = radius;
    overlay.blurStop = std::stop_source();
    // New looks alone keep the blur.
    const SmallBlur blurred = blurKept ? overlay.blurred : SmallBlur();
    const QPointer<FocusOverlays> self(this);
    ++m_picturesStarted;
    startTask([self, key = overlay.key, grab = overlay.halvedGrab, blurred, radius, looks = m_looks,
               stop = overlay.blurStop.get_token(), spare = overlay.spare,
               pixmaps = &m_services.backgroundPixmaps,
               done = m_picturesDone](CancellationToken) -> QCoro::Task<> {
        auto composing = onPool(*QThreadPool::globalInstance(), [grab, blurred, radius, looks, stop,
                                                                 spare, pixmaps, done] {
            const auto sayDone = qScopeGuard([&done] { done->release(); });
            // A newer strength stops each step early: the picture for
            // the drag's last strength waits for none of the older ones.
            Snapshot made;
            made.blurred = blurred.isNull() ? smallBlur(grab, radius, stop) : blurred;
            if (made.blurred.isNull())
                return made;
            // Painted into the picture shown before, which a stop leaves
            // as the spare.
            QImage picture = std::exchange(*spare, {});
            if (!composeFocusPicture(picture, made.blurred, looks, stop) || stop.stop_requested()) {
                *spare = std::move(picture);
                return Snapshot{};
            }
            made.picture = std::move(picture);
            made.pixmap = pixmaps->upload(made.picture);
            return made;
        });
        Snapshot made = co_await composing;
        if (!self)
            co_return;
        const auto releaseUnshown = releasingUnshown(made, *pixmaps);
        // What is not kept (a late picture, a gone overlay's spare) is freed
        // on the pool.
        QList<QImage> unkept;
        const auto freeUnkept = qScopeGuard([&unkept, &made] {
            unkept += {std::move(made.picture), std::move(made.blurred.image)};
            freeOnPool(std::move(unkept));
        });
        Overlay* shown = self->find(key);
        // Another overlay of the same screen is none of this one's business;
        // a gone one left its spare to this compose.
        if (!shown || shown->spare != spare) {
            unkept.append(std::exchange(*spare, {}));
            co_return;
        }
        shown->composing = false;
        if (shown->snapshotPending)
            co_return;
        if (shown->halvedGrab.image.cacheKey() != grab.image.cacheKey()) {
            // Redrawn from the screen meanwhile: composed again below, into
            // this picture.
            if (!made.picture.isNull())
                *spare = std::exchange(made.picture, {});
        } else if (!made.picture.isNull()) {
            shown->blurStale = false;
            if (std::exchange(shown->redrawWaits, false))
                QTimer::singleShot(0, self.data(), &FocusOverlays::restack);
            shown->blurred = made.blurred;
            shown->blurredRadius = radius;
            shown->composedLooks = looks;
            *spare = shown->window->setPicture(made.picture,
                                               std::exchange(made.pixmap, BackgroundPixmaps::none));
        }
        // Only the latest looks waited: compose again when they differ.
        self->restyle(*shown);
    });
}

void FocusOverlays::redrawFromScreen(Overlay& overlay, const QList<QRectF>& places) {
    const qreal ratio = overlay.window->devicePixelRatio();
    const QRect logical = overlay.window->area();
    const QRect pixels(QPoint(qRound(logical.x() * ratio), qRound(logical.y() * ratio)),
                       QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
    QList<QRect> rects;
    for (const QRectF& place : places) {
        const QRect rect =
            evenAligned(devicePixelsIn(place, ratio, pixels), QRect(QPoint(), pixels.size()));
        if (!rect.isEmpty())
            rects.append(rect);
    }
    overlay.stale.removeIf(
        [&places](const GlassCover& cover) { return places.contains(cover.frame); });
    ++m_redrawsUnderWay;
    ++m_picturesStarted;
    const QPointer<FocusOverlays> self(this);
    startTask([self, key = overlay.key, generation = overlay.generation, rects,
               origin = pixels.topLeft(), grabber = &m_services.screenGrab,
               done = m_picturesDone](CancellationToken) -> QCoro::Task<> {
        using Patch = std::pair<QPoint, QImage>;
        auto grabbing = onPool(*QThreadPool::globalInstance(), [grabber, rects, origin, done] {
            const auto sayDone = qScopeGuard([&done] { done->release(); });
            QList<Patch> patches;
            for (const QRect& rect : rects) {
                const QImage grabbed = grabber->grab(rect.translated(origin));
                if (!grabbed.isNull())
                    patches.append({rect.topLeft() / 2, halvedForBlur(grabbed).image});
            }
            return patches;
        });
        const QList<Patch> patches = co_await grabbing;
        if (!self)
            co_return;
        Overlay* shown = self->find(key);
        if (shown && shown->generation == generation && !shown->snapshotPending &&
            !shown->halvedGrab.isNull() && !patches.isEmpty()) {
            // A copy: a compose under way keeps the grab it started from.
            QImage halved = shown->halvedGrab.image;
            {
                QPainter painter(&halved);
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                for (const auto& [at, patch] : patches)
                    painter.drawImage(at, patch);
            }
            freeOnPool({std::exchange(shown->halvedGrab.image, halved)});
            shown->blurStale = true;
            shown->redrawWaits = true;
            self->restyle(*shown);
        }
        if (--self->m_redrawsUnderWay == 0)
            self->restack();
    });
}

} // namespace Orv
