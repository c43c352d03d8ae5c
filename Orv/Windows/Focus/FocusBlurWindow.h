// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/BackgroundPixmaps.h"
#include "Windows/Focus/FocusLooks.h"

#include <QImage>
#include <QRect>
#include <QWindow>

#include <memory>
#include <utility>

class QBackingStore;

namespace Orv {

/// The overlay of one screen while focus mode shows: a frameless window
/// that never takes the keyboard or a click (its input shape is empty, so a
/// click reaches the window below), drawing the dimming fill, the tint and
/// the grain over what lies behind it. Translucent with a compositing
/// manager, which blurs behind it; otherwise opaque, showing a blurred
/// snapshot of its screen with the looks painted over it, composed off the
/// main thread (`setPicture`). A hole in its shape leaves the target's
/// focused window uncovered. Main thread only.
///
/// A snapshot put on the display server by the worker that composed it is
/// the window's background: the server paints it on every expose, and the
/// window keeps no backing store. Otherwise it paints itself.
class FocusBlurWindow final : public QWindow {
    Q_OBJECT
public:
    /// A hidden overlay, translucent when `translucent`; `pixmaps` (which
    /// must outlive it) frees the backgrounds it is handed.
    FocusBlurWindow(bool translucent, BackgroundPixmaps& pixmaps);
    ~FocusBlurWindow() override;

    /// Draws `looks` from the next paint on (repaints only when they changed).
    void setLooks(const FocusLooks& looks);
    const FocusLooks& looks() const { return m_looks; }

    /// Shows `picture` (the blurred screen with the looks painted over it,
    /// the window's size in device pixels) in place of the looks; a null one
    /// shows the looks over black when opaque. `pixmap`, unless `none`, is
    /// `picture` as uploaded to the server: the window takes it and shows it
    /// as its background, freeing the one it showed before only once the
    /// new one is set. Returns the picture shown before.
    QImage setPicture(QImage picture, BackgroundPixmaps::Pixmap pixmap = BackgroundPixmaps::none);
    const QImage& picture() const { return m_picture; }
    /// Parks the window until `setPicture` hands it the next one. The
    /// server keeps no background for it meanwhile, so bringing it in before
    /// then paints nothing rather than the picture before.
    void hideUntilNextPicture();
    /// Hands over the picture for a window about to go, so that another
    /// thread can free it; shows nothing new.
    QImage takePicture() { return std::exchange(m_picture, {}); }
    /// Parks the window for another use, showing nothing: its background
    /// goes (the server frees it) and its picture is handed over, so that
    /// another thread can free it.
    QImage setAside();
    /// The background the server paints the window with; `none` while the
    /// window paints itself.
    BackgroundPixmaps::Pixmap background() const { return m_background; }
    /// Whether the window holds a backing store to paint itself into.
    bool hasBackingStore() const { return bool(m_backingStore); }

    /// Where the window shows (logical coordinates): a parked one goes there
    /// once brought in.
    void setArea(const QRect& area);
    QRect area() const { return m_area; }
    /// Keeps the window mapped but off every screen, where nothing of it
    /// shows and no grab of a screen sees it: bringing it in then takes no
    /// round trip to the server, where mapping it waits for two.
    void park();
    /// Shows the window over its area, above the windows there: a parked one
    /// is moved there and raised (a picture handed meanwhile becomes its
    /// background once Qt has heard of the move), one never shown is mapped
    /// there.
    void bringIn();
    /// Whether it shows over its area (visible, not parked).
    bool isShown() const { return isVisible() && !m_parked; }

    /// Leaves `hole` (window coordinates) uncovered; an empty one covers all.
    void setHole(const QRect& hole);
    QRect hole() const { return m_hole; }

    bool isTranslucent() const { return m_translucent; }

    /// The panel has started its one fade in (only with a compositor).
    bool didFadeIn = false;
    /// The window system has marked it as an overlay (once per window).
    bool markedAsOverlay = false;

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyMask();
    void requestPaint();
    void paint();

    const bool m_translucent;
    BackgroundPixmaps& m_pixmaps;
    FocusLooks m_looks;
    QImage m_picture;
    BackgroundPixmaps::Pixmap m_background = BackgroundPixmaps::none;
    std::unique_ptr<QBackingStore> m_backingStore;
    QRect m_hole;
    QRect m_area;
    bool m_parked = false;
    // Brought in, and Qt has not yet had the server's word of the move.
    bool m_movingIn = false;
    // `m_background` is set on the server only once the move is known.
    bool m_backgroundWaits = false;
};

} // namespace Orv
