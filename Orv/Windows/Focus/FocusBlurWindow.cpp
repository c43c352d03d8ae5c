// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Focus/FocusBlurWindow.h"

#include <QPainter>
#include <QRegion>

namespace Orv {

FocusBlurWindow::FocusBlurWindow(bool translucent)
    : m_translucent(translucent) {
    // Unmanaged: a window manager's frame around it would take the clicks
    // its empty input shape lets through (openbox frames every client). It
    // still stacks as an ordinary window: a window the manager raises later
    // goes above it.
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
             Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint |
             Qt::BypassWindowManagerHint);
    if (translucent) {
        QSurfaceFormat format = this->format();
        format.setAlphaBufferSize(8);
        setFormat(format);
    }
}

void FocusBlurWindow::setLooks(const FocusLooks& looks) {
    if (looks == m_looks)
        return;
    m_looks = looks;
    // A shown picture has its looks painted in; a new one is composed for them.
    if (m_picture.isNull())
        update();
}

QImage FocusBlurWindow::setPicture(QImage picture) {
    QImage before = std::exchange(m_picture, std::move(picture));
    update();
    return before;
}

void FocusBlurWindow::setHole(const QRect& hole) {
    if (hole == m_hole)
        return;
    m_hole = hole;
    applyMask();
}

void FocusBlurWindow::resizeEvent(QResizeEvent* event) {
    QRasterWindow::resizeEvent(event);
    applyMask();
}

void FocusBlurWindow::applyMask() {
    const QRect whole(QPoint(0, 0), size());
    // No shape at all rather than one the size of the window.
    setMask(m_hole.intersects(whole) ? QRegion(whole).subtracted(QRegion(m_hole)) : QRegion());
}

void FocusBlurWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect whole(QPoint(0, 0), size());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!m_picture.isNull()) {
        // Composed off the main thread: a copy, no blending here.
        painter.drawImage(whole, m_picture);
        return;
    }
    painter.fillRect(whole, m_translucent ? QColor(Qt::transparent) : QColor(Qt::black));
    paintFocusLooks(painter, whole, m_looks);
}

} // namespace Orv
