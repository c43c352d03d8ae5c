// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <xcb/xcb.h>

namespace Orv {

/// Whether `screen`'s root holds its pixels as 32-bit little-endian words of
/// 8-bit red, green and blue, as `QImage::Format_RGB32` lays them out, so
/// pictures pass between the two unchanged. Any thread.
bool hasRgb32Pixels(xcb_connection_t* connection, const xcb_screen_t* screen);

/// The most bytes of pixels one request or reply of a picture carries. The
/// server handles one request at a time and makes a reply in one go: in
/// strips of this size, other clients (Qt's connection) are served between
/// them, and no request nears the server's limit.
inline constexpr qsizetype pictureStripBytes = 1 << 20;

/// How many rows of `width` 32-bit pixels a strip of at most `limitBytes`
/// holds; at least one.
inline int rowsPerStrip(int width, qsizetype limitBytes = pictureStripBytes) {
    return int(qMax<qsizetype>(1, limitBytes / (qsizetype(width) * 4)));
}

} // namespace Orv
