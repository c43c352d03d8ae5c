// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/X11ClientWindow.h"

#include "Platform/linux/XcbReply.h"

#include <algorithm>

namespace Orv {

namespace {

// Names and hints are bounded: 1024 four-byte units at most.
constexpr quint32 maxPropertyLength = 1024;

// What a window type says of a window: whether it makes its owner an
// application and its layer in the window list (none: left out). The first
// type of the list this knows decides; without one it is a normal window.
struct TypeVerdict {
    // The defaults describe a normal window, so a window with no known type is listed and makes
    // its owner an application.
    bool makesApp = true;
    std::optional<int> layer = 0;
    bool isDock = false;
};

// Two kinds of "none" differ here: an empty result means the type is unknown and the caller tries
// the next one, while a verdict with an empty layer means the type is known and the window stays
// out of the list.
std::optional<TypeVerdict> verdictOf(const xcb_ewmh_connection_t& ewmh, xcb_atom_t type) {
    if (type == ewmh._NET_WM_WINDOW_TYPE_NORMAL || type == ewmh._NET_WM_WINDOW_TYPE_DIALOG)
        return TypeVerdict{};
    if (type == ewmh._NET_WM_WINDOW_TYPE_UTILITY || type == ewmh._NET_WM_WINDOW_TYPE_TOOLBAR ||
        type == ewmh._NET_WM_WINDOW_TYPE_SPLASH)
        return TypeVerdict{false, 0, false};
    if (type == ewmh._NET_WM_WINDOW_TYPE_DOCK)
        return TypeVerdict{false, 20, true};
    for (const xcb_atom_t other :
         {ewmh._NET_WM_WINDOW_TYPE_DESKTOP, ewmh._NET_WM_WINDOW_TYPE_MENU,
          ewmh._NET_WM_WINDOW_TYPE_DROPDOWN_MENU, ewmh._NET_WM_WINDOW_TYPE_POPUP_MENU,
          ewmh._NET_WM_WINDOW_TYPE_TOOLTIP, ewmh._NET_WM_WINDOW_TYPE_NOTIFICATION,
          ewmh._NET_WM_WINDOW_TYPE_COMBO, ewmh._NET_WM_WINDOW_TYPE_DND}) {
        if (type == other)
            return TypeVerdict{false, std::nullopt, false};
    }
    return std::nullopt;
}

xcb_get_property_cookie_t getProperty(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property, xcb_atom_t type) {
    // The property is read from its start and not deleted. The length counts four-byte units, so a
    // value over 4096 bytes arrives cut. When the stored type differs from `type`, the server
    // sends no value, which reads like a missing property.
    return xcb_get_property(connection, false, window, property, type, 0, maxPropertyLength);
}

// Copies the bytes, so the result outlives the reply. A missing property has format 0 and gives an
// empty array.
QByteArray propertyBytes(const xcb_get_property_reply_t* reply) {
    if (!reply || reply->format != 8)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                      xcb_get_property_value_length(reply));
}

// The 32-bit values of a reply: cardinals, atoms or hints.
QList<quint32> propertyValues(const xcb_get_property_reply_t* reply) {
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply));
    // The length is in bytes: 12 bytes make 3 values.
    return QList<quint32>(values, values + xcb_get_property_value_length(reply) / 4);
}

// Waits for the reply. No reply, a missing property and a wrong format all give an empty list, so
// callers need only check the size.
QList<quint32> valuesReply(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
    const auto reply = xcbReplyOrNone(connection, cookie, &xcb_get_property_reply);
    return propertyValues(reply.get());
}

} // namespace

// Sends every request without waiting for an answer, so a caller can ask about many windows before
// reading the first and pay for few round trips. The initializers follow the order of the struct's
// fields; most share one cookie type, so two swapped lines would still compile.
X11ClientWindowRequests requestClientWindow(xcb_ewmh_connection_t& ewmh, xcb_window_t root,
                                            xcb_window_t window) {
    xcb_connection_t* c = ewmh.connection;
    return {window,
            getProperty(c, window, ewmh._NET_WM_PID, XCB_ATOM_CARDINAL),
            getProperty(c, window, ewmh._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM),
            getProperty(c, window, ewmh._NET_WM_STATE, XCB_ATOM_ATOM),
            getProperty(c, window, ewmh._NET_WM_NAME, ewmh.UTF8_STRING),
            getProperty(c, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY),
            getProperty(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING),
            getProperty(c, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING),
            getProperty(c, window, ewmh._NET_WM_DESKTOP, XCB_ATOM_CARDINAL),
            getProperty(c, window, ewmh._NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL),
            getProperty(c, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS),
            getProperty(c, window, ewmh._NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL),
            getProperty(c, window, ewmh._NET_WM_STRUT, XCB_ATOM_CARDINAL),
            xcb_get_window_attributes(c, window),
            xcb_get_geometry(c, window),
            xcb_translate_coordinates(c, window, root, 0, 0)};
}

// Collects the replies to `requestClientWindow`, which must have used the same connection. A
// cookie yields its reply once, so each set of requests can be read only once. If the window has
// gone meanwhile, the missing replies leave it unmapped and without a title.
X11ClientWindow readClientWindow(xcb_ewmh_connection_t& ewmh,
                                 const X11ClientWindowRequests& requests, const QString& hostName) {
    xcb_connection_t* c = ewmh.connection;
    X11ClientWindow window;

    const QList<quint32> pid = valuesReply(c, requests.pid);
    // A larger value would turn negative in the signed field, so it is ignored.
    if (!pid.isEmpty() && pid.first() <= quint32(INT32_MAX))
        window.pid = qint32(pid.first());

    TypeVerdict verdict;
    // Clients list their types by preference: an unknown type followed by DIALOG is treated as a
    // dialog.
    for (const quint32 type : valuesReply(c, requests.type)) {
        if (const auto known = verdictOf(ewmh, type)) {
            verdict = *known;
            break;
        }
    }
    const QList<quint32> states = valuesReply(c, requests.state);
    window.makesApp = verdict.makesApp && !states.contains(ewmh._NET_WM_STATE_SKIP_TASKBAR);
    window.isDock = verdict.isDock;
    window.layer = verdict.layer;
    // Only ordinary windows are raised: a dock keeps 20, and an empty layer does not equal 0, so a
    // window left out stays out.
    if (window.layer == 0 && states.contains(ewmh._NET_WM_STATE_ABOVE))
        window.layer = 3;
    window.sticky = states.contains(ewmh._NET_WM_STATE_STICKY);
    window.hidden = states.contains(ewmh._NET_WM_STATE_HIDDEN);
    window.maximized = states.contains(ewmh._NET_WM_STATE_MAXIMIZED_VERT) ||
                       states.contains(ewmh._NET_WM_STATE_MAXIMIZED_HORZ) ||
                       states.contains(ewmh._NET_WM_STATE_FULLSCREEN);

    // Invalid UTF-8 becomes replacement characters.
    const auto netName = xcbReplyOrNone(c, requests.netName, &xcb_get_property_reply);
    window.title = QString::fromUtf8(propertyBytes(netName.get()));
    const auto name = xcbReplyOrNone(c, requests.name, &xcb_get_property_reply);
    if (window.title.isEmpty()) {
        const QByteArray bytes = propertyBytes(name.get());
        // The older name was asked for with any type, so the type in the reply picks the decoding.
        window.title = name && name->type == ewmh.UTF8_STRING ? QString::fromUtf8(bytes)
                                                              : QString::fromLatin1(bytes);
    }

    // Two strings, each ending in a NUL: the instance, then the class.
    const auto wmClass = xcbReplyOrNone(c, requests.wmClass, &xcb_get_property_reply);
    // "xterm\0XTerm\0" splits into "xterm", "XTerm" and an empty part; `value` gives an empty
    // string for a part that is not there.
    const QList<QByteArray> classParts = propertyBytes(wmClass.get()).split('\0');
    window.wmInstance = QString::fromLatin1(classParts.value(0));
    window.wmClass = QString::fromLatin1(classParts.value(1));

    const auto machine = xcbReplyOrNone(c, requests.machine, &xcb_get_property_reply);
    const QString clientMachine =
        QString::fromLatin1(propertyBytes(machine.get())).section(u'\0', 0, 0);
    // A process number means something only on its own machine, so one from another host is
    // dropped. A window that names no machine keeps its number.
    if (!clientMachine.isEmpty() && clientMachine.compare(hostName, Qt::CaseInsensitive) != 0)
        window.pid = 0;

    if (const QList<quint32> desktop = valuesReply(c, requests.desktop); !desktop.isEmpty())
        window.desktop = desktop.first();
    // Missing extents count as none; absurd ones are kept, callers see the frame.
    if (const QList<quint32> extents = valuesReply(c, requests.extents); extents.size() >= 4) {
        const auto clamp = [](quint32 value) { return int(std::min<quint32>(value, 0x7FFF)); };
        // The property's order is left, right, top, bottom, but QMargins takes left, top, right,
        // bottom: 1, 2, 30, 4 becomes QMargins(1, 30, 2, 4).
        window.extents =
            QMargins(clamp(extents[0]), clamp(extents[2]), clamp(extents[1]), clamp(extents[3]));
    }
    // WM_SIZE_HINTS: flags, then x, y, width, height, then the minimum and
    // the maximum size, then the resize increments; PMinSize is 16, PMaxSize
    // 32 and PResizeInc 64.
    if (const QList<quint32> hints = valuesReply(c, requests.normalHints); hints.size() >= 9) {
        // 48 is 16 + 32, so both limits must be set. Values 5 and 6 are the minimum, 7 and 8 the
        // maximum: 400x300 in both means a fixed size.
        window.fixedSize = (hints[0] & 48) == 48 && hints[5] == hints[7] && hints[6] == hints[8] &&
                           hints[5] > 0 && hints[6] > 0;
        // An absurd step is kept within a screen's size.
        const auto step = [](quint32 value) { return int(std::clamp<quint32>(value, 1, 0x7FFF)); };
        // The increments are values 9 and 10, so a shorter list has none. A step of 0 becomes 1.
        if (hints.size() >= 11 && (hints[0] & 64))
            window.sizeIncrement = QSize(step(hints[9]), step(hints[10]));
    }
    window.strut = valuesReply(c, requests.strutPartial);
    if (window.strut.size() != 12)
        window.strut = valuesReply(c, requests.strut);

    const auto attributes =
        xcbReplyOrNone(c, requests.attributes, &xcb_get_window_attributes_reply);
    // A window that is mapped inside an unmapped parent still counts as mapped.
    window.mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    const auto geometry = xcbReplyOrNone(c, requests.geometry, &xcb_get_geometry_reply);
    const auto position = xcbReplyOrNone(c, requests.position, &xcb_translate_coordinates_reply);
    // The position comes from translating the window's own corner to the root, because the
    // geometry's x and y are relative to the parent, which may be a window manager's frame.
    // Without both replies the rectangle keeps its default.
    if (geometry && position)
        window.client = QRect(position->dst_x, position->dst_y, geometry->width, geometry->height);
    return window;
}

} // namespace Orv
