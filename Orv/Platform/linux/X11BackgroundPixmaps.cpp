// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/X11BackgroundPixmaps.h"

#include "Platform/linux/QtX11Connection.h"
#include "Platform/linux/X11Rgb32Pixels.h"
#include "Platform/linux/XcbReply.h"

#include <algorithm>
#include <vector>
#include <xcb/xcb.h>

namespace Orv {

namespace {

// A PutImage request's own fields.
constexpr qsizetype putImageHeaderBytes = 24;

} // namespace

X11BackgroundPixmaps::X11BackgroundPixmaps() = default;

X11BackgroundPixmaps::~X11BackgroundPixmaps() {
    // The server frees this connection's pixmaps; a window keeps the one it
    // shows as its background.
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11BackgroundPixmaps::connectOnce() {
    if (m_connection)
        return m_usable;
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection))
        return false;
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (; roots.rem && screenNumber > 0; --screenNumber)
        xcb_screen_next(&roots);
    if (!roots.rem)
        return false;
    m_root = roots.data->root;
    m_depth = roots.data->root_depth;
    if (!hasRgb32Pixels(m_connection, roots.data))
        return false;
    m_gc = xcb_generate_id(m_connection);
    m_usable = !xcbRequestError(m_connection,
                                xcb_create_gc_checked(m_connection, m_gc, m_root, 0, nullptr));
    return m_usable;
}

BackgroundPixmaps::Pixmap X11BackgroundPixmaps::upload(const QImage& picture) {
    if (picture.isNull() || picture.width() > largestSide || picture.height() > largestSide)
        return none;
    QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
    if (pixels.bytesPerLine() != rowBytes)
        pixels = pixels.copy();

    const QMutexLocker locker(&m_mutex);
    if (!connectOnce())
        return none;
    const qsizetype maxRequestBytes =
        qsizetype(xcb_get_maximum_request_length(m_connection)) * 4 - putImageHeaderBytes;
    const int stripRows =
        rowsPerStrip(pixels.width(), std::min(pictureStripBytes, maxRequestBytes));
    const xcb_pixmap_t pixmap = xcb_generate_id(m_connection);
    std::vector<xcb_void_cookie_t> cookies;
    cookies.push_back(xcb_create_pixmap_checked(m_connection, m_depth, pixmap, m_root,
                                                quint16(pixels.width()), quint16(pixels.height())));
    for (int top = 0; top < pixels.height(); top += stripRows) {
        const int rows = std::min(stripRows, pixels.height() - top);
        cookies.push_back(xcb_put_image_checked(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap,
                                                m_gc, quint16(pixels.width()), quint16(rows), 0,
                                                qint16(top), 0, m_depth, quint32(rowBytes * rows),
                                                pixels.constScanLine(top)));
    }
    // Checking the last request waits for the server to have handled them
    // all: the pixmap is complete before any window shows it.
    bool failed = false;
    for (auto cookie = cookies.rbegin(); cookie != cookies.rend(); ++cookie)
        failed = bool(xcbRequestError(m_connection, *cookie)) || failed;
    // A connection that broke reports no errors.
    if (failed || xcb_connection_has_error(m_connection)) {
        xcb_free_pixmap(m_connection, pixmap);
        xcb_flush(m_connection);
        return none;
    }
    return pixmap;
}

void X11BackgroundPixmaps::setBackground(quintptr window, Pixmap pixmap) {
    const QtX11Connection qt = QtX11Connection::current();
    if (!qt)
        return;
    const quint32 background = pixmap == none ? quint32(XCB_BACK_PIXMAP_NONE) : pixmap;
    xcb_change_window_attributes(qt.connection, xcb_window_t(window), XCB_CW_BACK_PIXMAP,
                                 &background);
    // The server paints the whole window from its new background.
    xcb_clear_area(qt.connection, 0, xcb_window_t(window), 0, 0, 0, 0);
    xcb_flush(qt.connection);
}

void X11BackgroundPixmaps::release(Pixmap pixmap) {
    const QtX11Connection qt = QtX11Connection::current();
    if (!qt || pixmap == none)
        return;
    // On Qt's connection, so it reaches the server after the switch to the
    // next background made there.
    xcb_free_pixmap(qt.connection, pixmap);
    xcb_flush(qt.connection);
}

} // namespace Orv
