// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

namespace Orv {

/// Whether `screen`'s root holds its pixels as 32-bit little-endian words of
/// 8-bit red, green and blue, as `QImage::Format_RGB32` lays them out, so
/// pictures pass between the two unchanged. Any thread.
bool hasRgb32Pixels(xcb_connection_t* connection, const xcb_screen_t* screen);

} // namespace Orv
