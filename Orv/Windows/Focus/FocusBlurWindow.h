// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Windows/Focus/FocusLooks.h"

#include <QImage>
#include <QRasterWindow>
#include <QRect>

namespace Orv {

/// The overlay of one screen while focus mode shows: a frameless raster
/// window that never takes the keyboard or a click (its input shape is
/// empty, so a click reaches the window below), drawing the dimming fill,
/// the tint and the grain over what lies behind it. Translucent with a
/// compositing manager, which blurs behind it; otherwise opaque, showing a
/// blurred snapshot of its screen with the looks painted over it, composed
/// off the main thread (`setPicture`). A hole in its shape
/// leaves the target's focused window uncovered. Main thread only.
class FocusBlurWindow final : public QRasterWindow {
    Q_OBJECT
public:
    /// A hidden overlay, translucent when `translucent`.
    explicit FocusBlurWindow(bool translucent);

    /// Draws `looks` from the next paint on (repaints only when they changed).
    void setLooks(const FocusLooks& looks);
    const FocusLooks& looks() const { return m_looks; }

    /// Shows `picture` (the blurred screen with the looks painted over it,
    /// the window's size in device pixels) in place of the looks; a null one
    /// shows the looks over black when opaque. Returns the picture shown
    /// before.
    QImage setPicture(QImage picture);
    const QImage& picture() const { return m_picture; }

    /// Leaves `hole` (window coordinates) uncovered; an empty one covers all.
    void setHole(const QRect& hole);
    QRect hole() const { return m_hole; }

    bool isTranslucent() const { return m_translucent; }

    /// The panel has started its one fade in (only with a compositor).
    bool didFadeIn = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyMask();

    const bool m_translucent;
    FocusLooks m_looks;
    QImage m_picture;
    QRect m_hole;
};

} // namespace Orv
