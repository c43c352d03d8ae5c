// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Clock.h"
#include "Platform/RunningApp.h"
#include "Windows/Focus/FocusLooks.h"
#include "Windows/Focus/FocusPanels.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSemaphore>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Orv {

class AppWindows;
class BackgroundPixmaps;
class ColorSchemePreference;
class FocusBlurWindow;
class RunningApps;
class ScreenGrab;
class Screens;
class WindowSystem;

/// Focus mode's overlays: one `FocusBlurWindow` per screen, made once and
/// reused while the mode shows, keyed by the screen's panel key; a gone
/// screen's overlay goes at once; retired overlays fade out and are never
/// reused.
///
/// With a compositing manager the overlays are translucent, the compositor
/// is asked to blur behind them, and they fade in (0.9 s) and out (0.45 s)
/// on the `Clock`. Without one they are opaque over a blurred snapshot of
/// their screen, taken before they show and again (after a 100 ms wait for
/// the windows below to repaint) when the target's focused window changes;
/// what stood above the glass as it was grabbed is drawn again once it no
/// longer covers its place: a window gone below the glass (another
/// application activated) is grabbed from the screen before the overlays go
/// above it, one moved or gone (the launcher hidden) takes a new snapshot;
/// a new blur strength alone blurs the kept snapshot again, new looks alone
/// paint the kept blur again. Grabbing, blurring, painting the looks and
/// putting the picture on the display server run on the thread pool, one
/// picture at a time per overlay, so the main thread only makes it the
/// overlay's background. Either way each overlay leaves the target's focused
/// window uncovered, following it as it moves.
///
/// The overlays are unmanaged (a window manager's frame would take the
/// clicks they let through), and a window manager restacks only the windows
/// it manages: they are restacked by hand, directly below the lowest window
/// that stays above the glass (`overlaySibling`: the active application's
/// windows, Orv's own, docks and windows kept above), whenever they show,
/// the active window changes or the window list does (a window mapped,
/// raised or restacked). A click on the glass reaches the window below it;
/// the window manager activates that window, and the overlays go below it.
///
/// Entering the mode makes no window: each screen's next overlay is made
/// ahead (created on the display server and marked as an overlay) in a turn
/// of its own once the overlays start, the screens change or the mode is
/// left. Without a compositor the next one also waits mapped, parked off
/// every screen (in a turn after the one that made it), so that entering the
/// mode, the first time too, only brings it in, without waiting for the
/// server; the overlay left is that next one (it goes at once, and its
/// window is parked), so leaving makes no window. Parked, unmanaged, it shows
/// on no screen and in no window list. Entered before its window was parked,
/// an overlay is mapped parked as its snapshot starts, while the server has
/// nothing to paint, and brought in the same way.
///
/// Main thread only.
class FocusOverlays final : public QObject, public FocusPanels {
    Q_OBJECT
public:
    /// What the overlays work with; every reference must outlive them.
    struct Services {
        Screens& screens;
        WindowSystem& windowSystem;
        const ScreenGrab& screenGrab;
        /// Where a snapshot's worker puts the picture for the display server
        /// to show as the overlay's background.
        BackgroundPixmaps& backgroundPixmaps;
        AppWindows& appWindows;
        RunningApps& runningApps;
        ColorSchemePreference& colorScheme;
        Clock& clock;
        /// Orv's own process: its windows are kept out of a snapshot.
        qint64 ownPid = 0;
    };

    static constexpr std::chrono::milliseconds fadeInDuration{900};
    static constexpr std::chrono::milliseconds fadeOutDuration{450};
    /// How long a hidden overlay waits for the windows below to repaint.
    static constexpr std::chrono::milliseconds repaintWait{100};

    explicit FocusOverlays(Services services, QObject* parent = nullptr);
    ~FocusOverlays() override;

    void apply(const QList<ScreenDescription>& screens, const FocusSettings& settings) override;
    void tearDown() override;

    /// The live overlay of the screen with panel key `key`; null when none.
    FocusBlurWindow* overlay(const QString& key) const;
    /// The blur radius (device pixels) of the snapshot the overlay of `key`
    /// shows; 0 when it shows none.
    int shownBlurRadius(const QString& key) const;
    /// How many overlays are live, and how many are fading out.
    int overlayCount() const { return int(m_overlays.size()); }
    int retiringCount() const { return int(m_retiring.size()); }
    /// The hidden window made ahead for the screen with panel key `key`, which
    /// its next overlay will be; null when none is ready.
    FocusBlurWindow* readyWindow(const QString& key) const;

private:
    struct Overlay;
    // A window above the glass and its frame (Qt coordinates) as it stood.
    struct GlassCover {
        quint32 window = 0;
        QRectF frame;
        // One of the target's: painted over in a snapshot.
        bool target = false;
        friend bool operator==(const GlassCover&, const GlassCover&) = default;
    };
    Overlay* find(const QString& key) const;
    bool isDark() const;
    void show(Overlay& overlay);
    void updateHoles();
    void snapshot(Overlay& overlay, std::chrono::milliseconds wait);
    void restyle(Overlay& overlay);
    void fade(Overlay& overlay, qreal to, std::chrono::milliseconds duration, bool fadingIn);
    void retire(std::unique_ptr<Overlay> overlay);
    std::optional<RunningApp> targetApp() const;
    // The application the user works in: the frontmost one, else the target.
    std::optional<RunningApp> activeApp() const;
    QList<GlassCover> windowsAboveGlass() const;
    // Grabs `places` (Qt coordinates), which still show on the screen, into
    // the overlay's kept grab and composes its picture again; the overlays
    // are restacked once they are grabbed.
    void redrawFromScreen(Overlay& overlay, const QList<QRectF>& places);
    std::optional<quint32> targetWindow() const;
    // The top-level window the shown overlays go directly below (0: above all).
    quint32 stackingSibling() const;
    void restack();
    std::unique_ptr<FocusBlurWindow> takeReadyWindow(const QString& key, bool compositing);
    void scheduleReadyWindows();
    void makeReadyWindows();

    Services m_services;
    std::vector<std::unique_ptr<Overlay>> m_overlays;
    std::vector<std::unique_ptr<Overlay>> m_retiring;
    // Windows made ahead, hidden, one per screen without an overlay.
    std::vector<std::pair<QString, std::unique_ptr<FocusBlurWindow>>> m_ready;
    bool m_readyScheduled = false;
    FocusSettings m_settings;
    FocusLooks m_looks;
    std::optional<quint32> m_targetWindow;
    bool m_captureFailureLogged = false;
    // Places being grabbed before the overlays go above them.
    int m_redrawsUnderWay = 0;
    // The number of the latest snapshot asked for, of any overlay.
    quint64 m_lastSnapshot = 0;
    // The snapshots and pictures made on the thread pool use the screen grab
    // and the background pixmaps, which go after the overlays: the overlays
    // wait, as they go, until each one started has said it is done.
    int m_picturesStarted = 0;
    std::shared_ptr<QSemaphore> m_picturesDone = std::make_shared<QSemaphore>();
};

} // namespace Orv
