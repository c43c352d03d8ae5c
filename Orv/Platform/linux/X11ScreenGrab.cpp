// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/X11ScreenGrab.h"

#include "Platform/linux/X11Rgb32Pixels.h"
#include "Platform/linux/XcbReply.h"

#include <algorithm>
#include <deque>
#include <xcb/xcb.h>

namespace Orv {

namespace {

// Strips (`pictureStripBytes` each) asked for ahead of the one read: the
// server has the next one to make while this thread copies, yet runs out of
// them and serves other clients between strips, which it would not while it
// still had requests of this connection to handle.
constexpr int stripsAhead = 1;

// Copies `rows` rows of `reply`'s pixels into `picture` from row `top`, with
// the pad byte of each pixel set opaque: the server leaves it at 0, where an
// RGB32 picture must hold 0xFF (painting on it would read it as transparent).
// False when the reply holds fewer pixels.
bool copyStrip(QImage& picture, int top, int rows, const xcb_get_image_reply_t* reply) {
    const qsizetype rowBytes = qsizetype(picture.width()) * 4;
    if (xcb_get_image_data_length(reply) < rowBytes * rows)
        return false;
    const auto* from = reinterpret_cast<const quint32*>(xcb_get_image_data(reply));
    for (int row = 0; row < rows; ++row, from += picture.width())
        std::transform(from, from + picture.width(),
                       reinterpret_cast<quint32*>(picture.scanLine(top + row)),
                       [](quint32 pixel) { return pixel | 0xFF000000u; });
    return true;
}

} // namespace

X11ScreenGrab::X11ScreenGrab() = default;

X11ScreenGrab::~X11ScreenGrab() {
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11ScreenGrab::connectOnce() const {
    if (m_connection)
        return m_usable;
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_root = screen->root;
    m_usable = hasRgb32Pixels(m_connection, screen);
    return m_usable;
}

QImage X11ScreenGrab::grab(const QRect& rect) const {
    if (rect.isEmpty() || rect.width() > largestSide || rect.height() > largestSide)
        return {};
    const QMutexLocker locker(&m_mutex);
    if (!connectOnce())
        return {};
    QImage picture(rect.size(), QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    const int stripRows = rowsPerStrip(rect.width());

    struct Strip {
        int top = 0;
        int rows = 0;
        xcb_get_image_cookie_t cookie{};
    };
    std::deque<Strip> asked;
    int nextTop = 0;
    const auto askNext = [&] {
        const int rows = std::min(stripRows, rect.height() - nextTop);
        asked.push_back(
            {nextTop, rows,
             xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, qint16(rect.x()),
                           qint16(rect.y() + nextTop), quint16(rect.width()), quint16(rows), ~0u)});
        nextTop += rows;
    };
    bool refused = false;
    while (!asked.empty() || (!refused && nextTop < rect.height())) {
        while (!refused && nextTop < rect.height() && int(asked.size()) <= stripsAhead)
            askNext();
        const Strip strip = asked.front();
        asked.pop_front();
        if (refused) {
            // A refused strip refuses the grab: the replies still coming are
            // dropped unread.
            xcb_discard_reply(m_connection, strip.cookie.sequence);
            continue;
        }
        const auto reply = xcbReplyOrNone(m_connection, strip.cookie, &xcb_get_image_reply);
        refused = !reply || !copyStrip(picture, strip.top, strip.rows, reply.get());
    }
    return refused ? QImage() : picture;
}

} // namespace Orv
