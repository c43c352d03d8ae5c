// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace Orv {

/// Frees what xcb hands over with `malloc`: replies, errors, keycode lists.
struct XcbFree {
    /// Frees `pointer`; null is ignored.
    void operator()(void* pointer) const { std::free(pointer); }
};

/// Owns one block xcb returned (a reply, an error, a keycode list) and frees it.
/// Plain owner; any thread.
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

/// Waits for the reply of `cookie`, read with `read` (`xcb_get_image_reply` …);
/// null when the server answered with an error. The error is consumed here, so
/// it never reaches Qt's event handling as a stray error.
template <typename Reply, typename Cookie>
XcbReply<Reply> xcbReplyOrNone(xcb_connection_t* connection, Cookie cookie,
                               Reply* (*read)(xcb_connection_t*, Cookie, xcb_generic_error_t**)) {
    xcb_generic_error_t* error = nullptr;
    XcbReply<Reply> reply(read(connection, cookie, &error));
    std::free(error);
    return reply;
}

/// The error of a checked request without a reply, or null when it succeeded.
inline XcbReply<xcb_generic_error_t> xcbRequestError(xcb_connection_t* connection,
                                                     xcb_void_cookie_t cookie) {
    return XcbReply<xcb_generic_error_t>(xcb_request_check(connection, cookie));
}

} // namespace Orv
