// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <optional>

namespace Orv {

/// What the launcher panel needs from the window manager beyond what Qt
/// offers: keeping a window off the task bar and pager and on every desktop,
/// handing it the keyboard for a user's key press, the window that had the
/// keyboard before, where the keyboard is now, and whether a compositing
/// manager runs.
///
/// Windows are native window ids (`QWindow::winId()`). Main thread only.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    /// Marks `window`, which is not mapped, as a floating panel: above other
    /// windows, on every desktop, left out of the task bar and the pager.
    /// The window manager forgets this when the window is hidden, so it is
    /// called before every show.
    virtual void prepareFloatingPanel(quintptr window) = 0;

    /// Marks `window`, which is not mapped, as a desktop overlay: on every
    /// desktop, left out of the task bar and the pager, never kept above
    /// (an unmanaged one is stacked by `stackOverlay`).
    /// Called once per window, before its first show: the marks stay with it.
    virtual void prepareOverlay(quintptr window) = 0;
    /// Restacks `overlay`, an unmanaged window, directly below `sibling`, a
    /// child of the root window (the frame holding a window:
    /// `AppWindow::topLevel`); above all its siblings when `sibling` is 0.
    /// A window manager stacks only the windows it manages, so a window it
    /// raises never comes above an unmanaged one by itself. A sibling gone
    /// meanwhile leaves the overlay where it is. Sends one request and waits
    /// for no answer.
    virtual void stackOverlay(quintptr overlay, quint32 sibling) = 0;
    /// Asks a compositing manager to blur what lies behind `window` (all of
    /// it) or to stop; ignored by window managers that cannot.
    virtual void setBlurBehind(quintptr window, bool blur) = 0;
    /// Asks the window manager to give `window` the keyboard for a user's
    /// action at X server time `eventTime` (0 when unknown).
    virtual void activate(quintptr window, quint32 eventTime) = 0;

    /// The window that has the keyboard now, as the window manager reports
    /// it; none when no window has it or there is no window manager.
    virtual std::optional<quintptr> activeWindow() const = 0;

    /// Whether the keyboard's input focus lies in `window`'s branch of the
    /// window tree: the window itself, a window inside it, or the frame the
    /// window manager put around it. False while the keyboard is nowhere,
    /// as between a focused window hiding and the window manager handing
    /// the keyboard on.
    virtual bool hasKeyboard(quintptr window) const = 0;

    /// The managed window whose branch holds the keyboard's input focus now;
    /// none while the keyboard is nowhere or outside every managed window.
    /// Unlike `activeWindow`, never behind: a window manager names a newly
    /// focused window only once it has handled the change, and until then
    /// may still name a window that is gone.
    virtual std::optional<quintptr> keyboardWindow() const = 0;

    /// Whether a compositing manager runs, so that translucent windows look
    /// translucent rather than black.
    virtual bool isCompositing() const = 0;

    /// Whether a pointer button is held down now.
    virtual bool isPointerButtonDown() const = 0;
};

} // namespace Orv
