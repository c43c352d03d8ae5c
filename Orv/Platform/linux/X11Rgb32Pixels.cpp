// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/X11Rgb32Pixels.h"

namespace Orv {

// Decides from the setup data xcb already holds and the root's depth, without a round trip to the
// server.
bool hasRgb32Pixels(xcb_connection_t* connection, const xcb_screen_t* screen) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    if (screen->root_depth != 24 && screen->root_depth != 32)
        return false;
    // Depth does not settle storage: 24-bit pixels may take 24 or 32 bits, so the depth's format
    // entry decides.
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem;
         xcb_format_next(&format)) {
        if (format.data->depth == screen->root_depth)
            return format.data->bits_per_pixel == 32;
    }
    return false;
}

} // namespace Orv
