// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/AppWindow.h"
#include "Platform/ProcessIdentity.h"
#include "Platform/RunningApp.h"
#include "Platform/ScreenDescription.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

namespace Orv {

class Clock;

/// What a frame request achieved, read back from the window system.
/// Plain value; any thread.
struct FrameOutcome {
    /// The window's origin is where it was asked to be (within a pixel).
    bool positionSet = false;
    /// The window has the size it was asked for (within a pixel, or within
    /// one of its own size steps for a window that sizes itself in steps,
    /// as a terminal does in character cells); true when no size was asked
    /// for.
    bool sizeSet = false;

    /// Both parts were carried out.
    bool succeeded() const { return positionSet && sizeSet; }

    friend bool operator==(const FrameOutcome&, const FrameOutcome&) = default;
};

/// The windows on screen, the application the user works in, and moving,
/// resizing and raising other applications' windows.
///
/// The window list is a snapshot the implementation keeps current by itself:
/// `windows`, `frontmostApp` and `focusedWindow` may be called from any
/// thread and never wait on the display server. The operations are called on
/// the main thread; each first checks, as `RunningApps` does, that the pid
/// still holds the process that was listed and that the window is still that
/// process's, and otherwise does nothing. The signals are emitted on the
/// main thread.
class AppWindows : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// The on-screen windows, front to back: viewable, not minimised, on the
    /// current desktop or on all of them. Desktop backgrounds, menus,
    /// tooltips and notifications are left out, as are windows without a
    /// process of this machine. Orv's own windows are listed like any other.
    virtual QList<AppWindow> windows() const = 0;

    /// The application that owns the latest window the window manager made
    /// active that is not Orv's own (Orv's panel holds the keyboard while its
    /// commands run), while it runs; none before any was active, when it has
    /// quit, and when no window manager runs.
    virtual std::optional<RunningApp> frontmostApp() const = 0;

    /// The window of `process` the user works in: the active window when the
    /// process owns it, else its topmost on-screen window; none when it has
    /// no window on screen.
    virtual std::optional<AppWindow> focusedWindow(const ProcessIdentity& process) const = 0;

    /// The window the window manager reports active now, Orv's own included;
    /// none while it names none and when no window manager runs.
    virtual std::optional<quint32> activeWindow() const = 0;

    /// Moves `window` of `process` so that its frame (decorations included)
    /// lies at `frame`'s origin and, when `withSize`, has `frame`'s size; y-up
    /// points. A maximised or full-screen window is first restored. The
    /// outcome is read back from the window once the window manager has
    /// moved it, or after a short wait when it does not. A window of fixed
    /// size still moves, and refuses other sizes.
    virtual QCoro::Task<FrameOutcome> setFrame(quint32 window, ProcessIdentity process,
                                               QRectF frame, bool withSize) = 0;

    /// Raises `window` of `process` and asks the window manager to activate
    /// it, as a request of the user's made at `timestamp` (an X server time;
    /// 0 for now). Returns whether the request was made.
    virtual bool raise(quint32 window, const ProcessIdentity& process, quint32 timestamp) = 0;

Q_SIGNALS:
    /// Another application than Orv became the frontmost one.
    void applicationActivated(qint32 pid);
    /// The last window of the application with `pid` went away.
    void applicationTerminated(qint32 pid);
    /// The window list changed; emitted once for the changes of one turn.
    void windowsChanged();
    /// The window manager made another window active, or none.
    void activeWindowChanged();
    /// Orv asked the window manager to activate a window (`raise`, or
    /// `RunningApps::activate` where one object implements both): the
    /// keyboard is on its way there.
    void activationRequested();
};

/// `frame`, in y-up points, with the origin at the top-left corner of the
/// primary screen (the first of `screens`) and y growing downwards, where
/// it names the window's top-left corner: y' = primary frame's maximum y −
/// y − height. x, width and height stay; unchanged when there are no screens.
QRectF toAccessibilitySpace(const QRectF& frame, const QList<ScreenDescription>& screens);

/// The inverse of `toAccessibilitySpace` (the same formula).
QRectF fromAccessibilitySpace(const QRectF& frame, const QList<ScreenDescription>& screens);

/// How long a command that brings another application's window to the front
/// waits for the window manager to report it active.
inline constexpr std::chrono::milliseconds activationWait{1000};

/// Returns once `activated` holds (asked now and whenever the active window or
/// the frontmost application changes), or after `activationWait` on `clock`.
/// A command that activates a window awaits this before it returns: the
/// panel hides after it, and hiding gives the keyboard back to the window the
/// panel showed over while the panel still holds it. Main thread.
QCoro::Task<> untilActivated(AppWindows& windows, Clock& clock, std::function<bool()> activated);

} // namespace Orv
