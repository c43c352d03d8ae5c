// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewKit/SquareFill.h"

#include <QPainter>
#include <QPainterPath>

namespace Orv {

// Scales the picture until it covers the square, then paints its centre through a rounded clip
// onto a transparent image.
QImage squareFill(const QImage& picture, int pixelSize, qreal radius) {
    if (picture.isNull() || pixelSize <= 0)
        return {};
    const QImage scaled = picture.scaled(pixelSize, pixelSize, Qt::KeepAspectRatioByExpanding,
                                         Qt::SmoothTransformation);
    // A 400 by 200 picture at a `pixelSize` of 100 scales to 200 by 100, so the crop starts at x
    // 50 and y 0.
    const QRect middle((scaled.width() - pixelSize) / 2, (scaled.height() - pixelSize) / 2,
                       pixelSize, pixelSize);
    QImage filled(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    // A new `QImage` holds uninitialised pixels, which would show in the corners.
    filled.fill(Qt::transparent);
    QPainter painter(&filled);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(0, 0, pixelSize, pixelSize), radius, radius);
    painter.setClipPath(corners);
    painter.drawImage(QPoint(0, 0), scaled, middle);
    return filled;
}

} // namespace Orv
