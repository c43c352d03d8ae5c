// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Freedesktop/DesktopEntryFields.h"
#include "Platform/Processes/ProcessSignaller.h"
#include "Platform/RunningApps.h"

#include <QMutex>
#include <QThread>

#include <memory>

namespace Orv {

class ProcessReader;

/// The running applications of an X11 session, read through EWMH: the
/// managed windows of `_NET_CLIENT_LIST`, in the stacking order of
/// `_NET_CLIENT_LIST_STACKING`, grouped by `_NET_WM_PID`, each process read
/// from /proc and matched to its desktop entry (see `DesktopEntryMatcher`).
/// Windows whose WM_CLIENT_MACHINE names another host are left out: their
/// pid is not one of this machine's.
///
/// It uses an X connection of its own, served by a thread of its own: the
/// connection selects property changes on the root window without touching
/// the event mask Qt keeps there, and every property read waits on that
/// thread, never on the main thread. The snapshot is rebuilt there each time
/// the client list changes. Without an X display (a Wayland session without
/// XWayland) the list stays empty and the operations do nothing.
///
/// Construct, destroy, `setDesktopEntries` and the operations on the main
/// thread; `runningApps` on any thread.
class X11RunningApps final : public RunningApps {
public:
    /// Connects to the display of $DISPLAY and reads processes with `reader`,
    /// which must outlive this object and may be called from any thread.
    explicit X11RunningApps(const ProcessReader& reader);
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

private:
    struct Connection;
    class Watcher;

    // The listed windows of `process` when it passes the re-check.
    QList<quint32> checkedWindows(const ProcessIdentity& process) const;

    ProcessSignaller m_signaller;
    std::unique_ptr<Connection> m_connection;
    QThread m_thread;
    Watcher* m_watcher = nullptr; // lives on m_thread
    mutable QMutex m_mutex;
    QList<RunningApp> m_apps;
};

} // namespace Orv
