// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Panel/GuideLineWindow.h"

#include <QPainter>

namespace Orv {

GuideLineWindow::GuideLineWindow() {
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
             Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
             Qt::NoDropShadowWindowHint);
    setTitle(QStringLiteral("Orv guide"));
    // Translucent under a compositing manager; without one the alpha is
    // simply not blended.
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
}

void GuideLineWindow::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void GuideLineWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Replace, not blend: there is nothing below to blend with.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(QPoint(0, 0), size()), m_color);
}

} // namespace Orv
