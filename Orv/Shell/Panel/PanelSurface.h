// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ScreenDescription.h"

#include <QRectF>

#include <optional>

namespace Orv {

/// The launcher panel's window as the panel controller drives it: its frame
/// in y-up global points, showing it with the keyboard, hiding it, and the
/// two things it reports. `PanelWindow` is the real one; tests use a fake.
///
/// Main thread only; the listener is called on the main thread.
class PanelSurface {
public:
    /// Receives what the window reports.
    class Listener {
    public:
        virtual ~Listener() = default;
        /// The panel lost the keyboard while shown.
        virtual void panelResignedKey() = 0;
        /// The user finished moving the panel through the window manager
        /// (an Alt-drag, say). Moves the controller makes are not reported.
        virtual void panelMoveEnded() = 0;
        /// The user drags the panel by its handle: the pointer, held down,
        /// asks for the panel at `frame` (y-up global points). The panel has
        /// not moved yet; the listener places it.
        virtual void panelDragged(const QRectF& frame) = 0;
        /// The user released the pointer button that dragged the panel.
        virtual void panelDragEnded() = 0;
        /// The content asks for the panel to hide (Escape at the root, or a
        /// run that dismisses). Nothing happens unless a listener acts.
        virtual void panelDismissRequested() {}
    };

    virtual ~PanelSurface() = default;

    /// Sends the window's reports to `listener` (none: nowhere).
    virtual void setListener(Listener* listener) = 0;

    /// Whether the panel is shown.
    virtual bool isVisible() const = 0;

    /// The panel's frame in y-up global points: where it was last put,
    /// shown or not.
    virtual QRectF frame() const = 0;

    /// Moves and sizes the panel to `frame` (y-up global points).
    virtual void setFrame(const QRectF& frame) = 0;

    /// Shows the panel above other windows and gives it the keyboard for a
    /// user's action at X server time `eventTime` (0 when unknown).
    virtual void makeKeyAndOrderFront(quint32 eventTime) = 0;

    /// Hides the panel; the window that had the keyboard before gets it back.
    virtual void orderOut() = 0;

    /// Another window was asked to become active while the panel is shown:
    /// the next `orderOut` gives the keyboard back to no one, so that a slow
    /// window manager does not act on the hand-back after the request.
    virtual void leaveKeyboardToActivatedWindow() = 0;

    /// Whether the window the last `orderOut` gave the keyboard back to has
    /// it now (the window manager acts on that a moment later). When that
    /// hide took the keyboard from the panel without knowing whom to give it
    /// to: whether a window the window manager names active has it. True
    /// when the panel did not have the keyboard.
    virtual bool keyboardIsBack() const = 0;

    /// Whether another window of this application has the keyboard.
    virtual bool applicationHasKeyWindow() const = 0;

    /// Shows the alignment guides of a drag on `screen`: a vertical line at
    /// `verticalX` and a horizontal one at `horizontalY` (y-up global points;
    /// none: that line hidden), 1 point wide, across the visible frame only,
    /// just below the panel.
    virtual void showGuides(const ScreenDescription& screen, std::optional<double> verticalX,
                            std::optional<double> horizontalY) = 0;

    /// Hides the alignment guides.
    virtual void hideGuides() = 0;
};

} // namespace Orv
