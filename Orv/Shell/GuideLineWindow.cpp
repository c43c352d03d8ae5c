// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/GuideLineWindow.h"

#include <QPainter>

namespace Orv {

// Paints a frameless window that stays on top in one flat colour. The flags keep it from taking
// focus or mouse input, so whatever lies beneath goes on receiving clicks.
GuideLineWindow::GuideLineWindow() {
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
             Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
             Qt::NoDropShadowWindowHint);
    setTitle(QStringLiteral("Orv guide"));
}

void GuideLineWindow::setColor(const QColor& color) {
    // An unchanged colour asks for no repaint.
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void GuideLineWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), size()), m_color);
}

} // namespace Orv
