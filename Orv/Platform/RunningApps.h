// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/RunningApp.h"

#include <QList>

namespace Orv {

/// The applications running in the user's session and the operations every
/// feature that acts on one shares.
///
/// The list is a snapshot the implementation keeps current by itself, so
/// reading it never waits on the display server: `runningApps` may be called
/// from any thread. The operations are called on the main thread. Each first
/// checks, by reading the process again, that the pid still holds the
/// process that was listed, runs as the user and is above 1; otherwise it
/// does nothing and returns false.
class RunningApps {
public:
    virtual ~RunningApps() = default;

    /// The applications now, in the order their first windows appeared.
    /// Orv itself is listed like any other application. Any thread.
    virtual QList<RunningApp> runningApps() const = 0;

    /// Raises every window of `process`, bottom-most first, and asks the
    /// window manager to activate the top one, as a request of the user's
    /// made at `timestamp` (an X server time; 0 for now). Returns whether
    /// the request was made.
    virtual bool activate(const ProcessIdentity& process, quint32 timestamp) = 0;

    /// Asks the window manager to close every window of `process`, which
    /// the application may refuse. Returns whether it had windows to close.
    virtual bool closeWindows(const ProcessIdentity& process) = 0;

    /// Sends `signal` to `process`. Returns whether it was delivered.
    virtual bool sendSignal(const ProcessIdentity& process, int signal) = 0;
};

} // namespace Orv
