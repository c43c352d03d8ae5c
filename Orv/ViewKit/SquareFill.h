// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace Orv {

/// `picture` scaled to fill a `pixelSize` square (the shorter side fits, the
/// longer is cropped about the middle), smoothly, with corners rounded to
/// `radius` pixels; null for a null picture or a size of 0. Any thread.
QImage squareFill(const QImage& picture, int pixelSize, qreal radius);

} // namespace Orv
