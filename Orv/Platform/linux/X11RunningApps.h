// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Clock.h"
#include "Platform/AppWindows.h"
#include "Platform/Freedesktop/DesktopEntryFields.h"
#include "Platform/Processes/ProcessSignaller.h"
#include "Platform/RunningApps.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace Orv {

class Clock;
class ProcessReader;
class X11Screens;

/// The running applications and the windows of an X11 session, read
/// through EWMH: the managed windows of `_NET_CLIENT_LIST`, in the stacking
/// order of `_NET_CLIENT_LIST_STACKING`, grouped by `_NET_WM_PID`, each
/// process read from /proc and matched to its desktop entry (see
/// `DesktopEntryMatcher`). Windows whose WM_CLIENT_MACHINE names another
/// host are left out: their pid is not one of this machine's.
///
/// It uses an X connection of its own, served by a thread of its own: the
/// connection selects property changes on the root window without touching
/// the event mask Qt keeps there, and property and structure changes on
/// every client, so a renamed, moved or minimised window shows at once.
/// Every read waits on that thread, never on the main thread; the snapshot
/// is rebuilt there and read under a mutex. Without an X display (a Wayland
/// session without XWayland) the lists stay empty and the operations do
/// nothing.
///
/// Frames become y-up points here, through the screens' origin and device
/// pixel ratio; the docks' struts go to the screens for their visible frames.
///
/// Construct, destroy, `setDesktopEntries` and the operations on the main
/// thread; `runningApps`, `windows`, `frontmostApp`, `focusedWindow` and
/// `activeWindow` on any thread.
class X11RunningApps final : public AppWindows, public RunningApps {
    Q_OBJECT
public:
    /// Connects to the display of $DISPLAY and reads processes with `reader`,
    /// which must outlive this object and may be called from any thread.
    /// `screens` (may be null: frames then count from the root window's
    /// bottom-left corner) and `clock` must outlive this object too; windows
    /// of `ownPid` are Orv's own.
    explicit X11RunningApps(const ProcessReader& reader, X11Screens* screens = nullptr,
                            Clock& clock = Clock::system(),
                            qint64 ownPid = QCoreApplication::applicationPid());
    ~X11RunningApps() override;
    X11RunningApps(const X11RunningApps&) = delete;
    X11RunningApps& operator=(const X11RunningApps&) = delete;

    /// Matches windows against `entries` from now on, the earlier entry
    /// winning where two match alike. The snapshot is rebuilt in the
    /// background.
    void setDesktopEntries(QList<DesktopEntryFields> entries);

    QList<RunningApp> runningApps() const override;
    bool activate(const ProcessIdentity& process, quint32 timestamp) override;
    bool closeWindows(const ProcessIdentity& process) override;
    bool sendSignal(const ProcessIdentity& process, int signal) override;

    QList<AppWindow> windows() const override;
    std::optional<RunningApp> frontmostApp() const override;
    std::optional<AppWindow> focusedWindow(const ProcessIdentity& process) const override;
    std::optional<quint32> activeWindow() const override;
    QCoro::Task<FrameOutcome> setFrame(quint32 window, ProcessIdentity process, QRectF frame,
                                       bool withSize) override;
    bool raise(quint32 window, const ProcessIdentity& process, quint32 timestamp) override;

Q_SIGNALS:
    // Each snapshot the watcher published, once per turn.
    void snapshotPublished(QPrivateSignal);

private:
    struct Connection;
    struct Placement;
    struct Snapshot;
    class Watcher;

    // The listed windows of `process` when it passes the re-check.
    QList<quint32> checkedWindows(const ProcessIdentity& process) const;
    // Sends the requests made on this thread; the watcher then takes the
    // events xcb read meanwhile.
    void flush();
    // Raises `windows` in order and asks the window manager to activate the
    // last of them.
    void raiseAndActivate(const QList<quint32>& windows, quint32 timestamp);
    // The published snapshot now.
    std::shared_ptr<const Snapshot> snapshot() const;
    // Takes a published snapshot on the main thread: signals and screens.
    void takeSnapshot();
    void followScreens();
    // The window's placement once `done` holds for it, or after a short wait;
    // none when the window has gone.
    QCoro::Task<std::optional<Placement>> readBack(quint32 window,
                                                   std::function<bool(const Placement&)> done);

    ProcessSignaller m_signaller;
    X11Screens* m_screens = nullptr;
    Clock& m_clock;
    std::unique_ptr<Connection> m_connection;
    QThread m_thread;
    Watcher* m_watcher = nullptr; // lives on m_thread
    mutable QMutex m_mutex;
    std::shared_ptr<const Snapshot> m_snapshot;
    std::atomic<bool> m_snapshotPending = false;
    // Main thread: what the last taken snapshot showed.
    std::shared_ptr<const Snapshot> m_taken;
};

} // namespace Orv
