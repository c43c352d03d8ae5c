// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/X11ScreenGrab.h"

#include "Platform/linux/X11Rgb32Pixels.h"
#include "Platform/linux/XcbReply.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace Orv {

X11ScreenGrab::X11ScreenGrab() {
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_root = screen->root;
    m_usable = hasRgb32Pixels(m_connection, screen);
}

X11ScreenGrab::~X11ScreenGrab() {
    xcb_disconnect(m_connection);
}

QImage X11ScreenGrab::grab(const QRect& rect) const {
    if (!m_usable || rect.isEmpty() || rect.width() > largestSide || rect.height() > largestSide)
        return {};
    const QMutexLocker locker(&m_mutex);
    auto reply = xcbReplyOrNone(m_connection,
                                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root,
                                              qint16(rect.x()), qint16(rect.y()),
                                              quint16(rect.width()), quint16(rect.height()), ~0u),
                                &xcb_get_image_reply);
    const qsizetype rowBytes = qsizetype(rect.width()) * 4;
    if (!reply || xcb_get_image_data_length(reply.get()) < rowBytes * rect.height())
        return {};
    // The picture is the reply's own pixels (8 MB at 1920 × 1080): no copy;
    // the reply is freed with the last copy of the picture.
    uint8_t* data = xcb_get_image_data(reply.get());
    // The server leaves the pad byte of a 24-bit pixel at 0, where an RGB32
    // picture must hold 0xFF: painting on it would read it as transparent.
    auto* pixels = reinterpret_cast<quint32*>(data);
    for (qsizetype i = 0, count = qsizetype(rect.width()) * rect.height(); i < count; ++i)
        pixels[i] |= 0xFF000000u;
    QImage picture(
        data, rect.width(), rect.height(), rowBytes, QImage::Format_RGB32,
        [](void* held) { std::free(held); }, reply.get());
    if (picture.isNull())
        return {};
    (void)reply.release();
    return picture;
}

} // namespace Orv
