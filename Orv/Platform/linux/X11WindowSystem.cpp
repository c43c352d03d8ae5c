// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/X11WindowSystem.h"

#include "Platform/linux/QtX11Connection.h"
#include "Platform/linux/XcbReply.h"

#include <QByteArray>
#include <QList>

#include <algorithm>

namespace Orv {

namespace {

// The EWMH "source indication" of a request from an ordinary application.
constexpr quint32 sourceApplication = 1;
constexpr quint32 allDesktops = 0xFFFFFFFF;
// Deeper than any window tree a toolkit and a window manager build.
constexpr int maxTreeDepth = 64;

} // namespace

struct X11WindowSystem::Atoms {
    QtX11Connection x11;
    xcb_atom_t wmState = XCB_ATOM_NONE;
    xcb_atom_t above = XCB_ATOM_NONE;
    xcb_atom_t sticky = XCB_ATOM_NONE;
    xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t skipPager = XCB_ATOM_NONE;
    xcb_atom_t wmDesktop = XCB_ATOM_NONE;
    xcb_atom_t userTime = XCB_ATOM_NONE;
    xcb_atom_t userTimeWindow = XCB_ATOM_NONE;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
    xcb_atom_t managedState = XCB_ATOM_NONE; // ICCCM's WM_STATE
    xcb_atom_t compositor = XCB_ATOM_NONE;
    xcb_atom_t blurBehind = XCB_ATOM_NONE;

    // The child of the root that holds `window` (the window manager's frame
    // around a client, or the client itself); none when it is gone.
    std::optional<xcb_window_t> topLevelOf(xcb_window_t window) const {
        xcb_connection_t* c = x11.connection;
        for (int depth = 0; depth < maxTreeDepth; ++depth) {
            const auto tree = xcbReplyOrNone(c, xcb_query_tree(c, window), &xcb_query_tree_reply);
            if (!tree)
                return std::nullopt;
            if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
                return window;
            window = tree->parent;
        }
        return std::nullopt;
    }

    // The window the keyboard's input focus is on; none while the keyboard
    // is nowhere or goes wherever the pointer is (None, PointerRoot, the
    // root itself).
    std::optional<xcb_window_t> inputFocus() const {
        xcb_connection_t* c = x11.connection;
        const auto focus = xcbReplyOrNone(c, xcb_get_input_focus(c), &xcb_get_input_focus_reply);
        if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
            focus->focus == x11.root)
            return std::nullopt;
        return focus->focus;
    }

    // The managed window holding `window`: the window itself or the nearest
    // one above it that the window manager marked with WM_STATE; none when
    // no managed window holds it (a frame, the window manager's own window).
    std::optional<xcb_window_t> managedWindowOf(xcb_window_t window) const {
        xcb_connection_t* c = x11.connection;
        for (int depth = 0; depth < maxTreeDepth; ++depth) {
            // Both asked at once: one round trip a level, the parent's
            // answer unused when the window is the managed one.
            const auto stateCookie =
                xcb_get_property(c, false, window, managedState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0);
            const auto treeCookie = xcb_query_tree(c, window);
            const auto state = xcbReplyOrNone(c, stateCookie, &xcb_get_property_reply);
            const auto tree = xcbReplyOrNone(c, treeCookie, &xcb_query_tree_reply);
            if (state && state->type != XCB_ATOM_NONE)
                return window;
            if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
                return std::nullopt;
            window = tree->parent;
        }
        return std::nullopt;
    }

    std::optional<quint32> windowProperty(xcb_window_t window, xcb_atom_t property,
                                          xcb_atom_t type) const {
        return windowProperty(askWindowProperty(window, property, type));
    }

    // Asking and reading apart, so that several questions share a round trip.
    xcb_get_property_cookie_t askWindowProperty(xcb_window_t window, xcb_atom_t property,
                                                xcb_atom_t type) const {
        return xcb_get_property(x11.connection, false, window, property, type, 0, 1);
    }

    std::optional<quint32> windowProperty(xcb_get_property_cookie_t cookie) const {
        const auto reply = xcbReplyOrNone(x11.connection, cookie, &xcb_get_property_reply);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
            return std::nullopt;
        return *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    }
};

X11WindowSystem::X11WindowSystem()
    : m_x(std::make_unique<Atoms>()) {
    m_x->x11 = QtX11Connection::current();
    if (!m_x->x11)
        return;
    xcb_connection_t* c = m_x->x11.connection;
    m_x->wmState = internAtom(c, "_NET_WM_STATE");
    m_x->above = internAtom(c, "_NET_WM_STATE_ABOVE");
    m_x->sticky = internAtom(c, "_NET_WM_STATE_STICKY");
    m_x->skipTaskbar = internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    m_x->skipPager = internAtom(c, "_NET_WM_STATE_SKIP_PAGER");
    m_x->wmDesktop = internAtom(c, "_NET_WM_DESKTOP");
    m_x->userTime = internAtom(c, "_NET_WM_USER_TIME");
    m_x->userTimeWindow = internAtom(c, "_NET_WM_USER_TIME_WINDOW");
    m_x->activeWindow = internAtom(c, "_NET_ACTIVE_WINDOW");
    m_x->managedState = internAtom(c, "WM_STATE");
    m_x->blurBehind = internAtom(c, "_KDE_NET_WM_BLUR_BEHIND_REGION");
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(m_x->x11.screenNumber);
    m_x->compositor = internAtom(c, selection.constData());
}

X11WindowSystem::~X11WindowSystem() = default;

void X11WindowSystem::prepareFloatingPanel(quintptr window) {
    if (!m_x->x11)
        return;
    addStates(window, {m_x->above, m_x->sticky, m_x->skipTaskbar, m_x->skipPager});
}

void X11WindowSystem::prepareOverlay(quintptr window) {
    if (!m_x->x11)
        return;
    addStates(window, {m_x->sticky, m_x->skipTaskbar, m_x->skipPager});
}

void X11WindowSystem::addStates(quintptr window, std::initializer_list<quint32> added) {
    xcb_connection_t* c = m_x->x11.connection;
    const auto id = xcb_window_t(window);
    // Keep the states already asked for (Qt's own) and add ours.
    QList<xcb_atom_t> states;
    const auto reply =
        xcbReplyOrNone(c, xcb_get_property(c, false, id, m_x->wmState, XCB_ATOM_ATOM, 0, 64),
                       &xcb_get_property_reply);
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        states = QList<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
    }
    for (const xcb_atom_t state : added) {
        if (!states.contains(state))
            states.append(state);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, m_x->wmState, XCB_ATOM_ATOM, 32,
                        quint32(states.size()), states.constData());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, m_x->wmDesktop, XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    xcb_flush(c);
}

void X11WindowSystem::stackOverlay(quintptr overlay, quint32 sibling) {
    if (!m_x->x11)
        return;
    xcb_connection_t* c = m_x->x11.connection;
    const auto window = xcb_window_t(overlay);
    // Checked, and its answer dropped unread: a sibling gone (or framed
    // anew) since the window list was read is refused with an error that
    // would otherwise reach Qt's event queue, which reports it.
    xcb_void_cookie_t cookie;
    if (sibling == XCB_WINDOW_NONE) {
        const quint32 values[] = {XCB_STACK_MODE_ABOVE};
        cookie = xcb_configure_window_checked(c, window, XCB_CONFIG_WINDOW_STACK_MODE, values);
    } else {
        const quint32 values[] = {sibling, XCB_STACK_MODE_BELOW};
        cookie = xcb_configure_window_checked(
            c, window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    }
    xcb_discard_reply(c, cookie.sequence);
    xcb_flush(c);
}

void X11WindowSystem::setBlurBehind(quintptr window, bool blur) {
    if (!m_x->x11)
        return;
    xcb_connection_t* c = m_x->x11.connection;
    // An empty region asks for the whole window.
    if (blur)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window), m_x->blurBehind,
                            XCB_ATOM_CARDINAL, 32, 0, nullptr);
    else
        xcb_delete_property(c, xcb_window_t(window), m_x->blurBehind);
    xcb_flush(c);
}

void X11WindowSystem::activate(quintptr window, quint32 eventTime) {
    if (!m_x->x11)
        return;
    xcb_connection_t* c = m_x->x11.connection;
    const auto id = xcb_window_t(window);
    // Asked together: the two answers take one round trip.
    const std::optional<xcb_get_property_cookie_t> timeWindowCookie =
        eventTime != XCB_CURRENT_TIME
            ? std::optional(m_x->askWindowProperty(id, m_x->userTimeWindow, XCB_ATOM_WINDOW))
            : std::nullopt;
    const auto activeCookie =
        m_x->askWindowProperty(m_x->x11.root, m_x->activeWindow, XCB_ATOM_WINDOW);
    if (timeWindowCookie) {
        // The window manager reads the user time from the window named by
        // _NET_WM_USER_TIME_WINDOW when there is one (Qt makes one).
        const xcb_window_t timeWindow = m_x->windowProperty(*timeWindowCookie).value_or(id);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, timeWindow, m_x->userTime, XCB_ATOM_CARDINAL,
                            32, 1, &eventTime);
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = m_x->activeWindow;
    message.data.data32[0] = sourceApplication;
    message.data.data32[1] = eventTime;
    message.data.data32[2] = m_x->windowProperty(activeCookie).value_or(XCB_WINDOW_NONE);
    xcb_send_event(c, false, m_x->x11.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

std::optional<quintptr> X11WindowSystem::activeWindow() const {
    if (!m_x->x11)
        return std::nullopt;
    const auto window = m_x->windowProperty(m_x->x11.root, m_x->activeWindow, XCB_ATOM_WINDOW);
    if (!window || *window == XCB_WINDOW_NONE)
        return std::nullopt;
    return quintptr(*window);
}

bool X11WindowSystem::hasKeyboard(quintptr window) const {
    if (!m_x->x11)
        return false;
    const auto focus = m_x->inputFocus();
    if (!focus)
        return false;
    const auto focusTop = m_x->topLevelOf(*focus);
    return focusTop && focusTop == m_x->topLevelOf(xcb_window_t(window));
}

std::optional<quintptr> X11WindowSystem::keyboardWindow() const {
    if (!m_x->x11)
        return std::nullopt;
    const auto focus = m_x->inputFocus();
    if (!focus)
        return std::nullopt;
    const auto managed = m_x->managedWindowOf(*focus);
    if (!managed)
        return std::nullopt;
    return quintptr(*managed);
}

bool X11WindowSystem::isCompositing() const {
    if (!m_x->x11 || m_x->compositor == XCB_ATOM_NONE)
        return false;
    xcb_connection_t* c = m_x->x11.connection;
    const auto reply = xcbReplyOrNone(c, xcb_get_selection_owner(c, m_x->compositor),
                                      &xcb_get_selection_owner_reply);
    return reply && reply->owner != XCB_WINDOW_NONE;
}

bool X11WindowSystem::isPointerButtonDown() const {
    if (!m_x->x11)
        return false;
    xcb_connection_t* c = m_x->x11.connection;
    const auto reply =
        xcbReplyOrNone(c, xcb_query_pointer(c, m_x->x11.root), &xcb_query_pointer_reply);
    constexpr quint16 buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 |
                                XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
    return reply && (reply->mask & buttons);
}

} // namespace Orv
