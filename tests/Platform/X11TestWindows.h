// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For the x11 tests of the window layer: runs of the orv-test-window
// fixture program and the test's own view of the display.

#include "Platform/linux/XcbReply.h"

#include <QList>
#include <QProcess>
#include <QRect>
#include <QStringList>

#include <xcb/xcb.h>

namespace Orv::Testing {

// One run of the fixture program; its windows' ids once they are mapped.
class TestWindows {
public:
    explicit TestWindows(QStringList arguments) {
        m_process.setProgram(QStringLiteral(ORV_TEST_WINDOW_PATH));
        m_process.setArguments(std::move(arguments));
        m_process.start();
    }
    ~TestWindows() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits for the line of window ids.
    bool waitUntilMapped() {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                return false;
        }
        for (const QByteArray& id : m_process.readLine().trimmed().split(' '))
            m_windows.append(id.toUInt());
        return true;
    }

    qint32 pid() const { return qint32(m_process.processId()); }
    const QList<quint32>& windows() const { return m_windows; }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QList<quint32> m_windows;
};

// The test's own view of the display, to read what the window manager says
// and to change windows as another client would.
class X11Session {
public:
    X11Session()
        : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~X11Session() { xcb_disconnect(m_connection); }
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    bool isValid() const { return !xcb_connection_has_error(m_connection); }

    // The window the window manager made active, and the one with the keyboard.
    quint32 activeWindow() { return values(root(), "_NET_ACTIVE_WINDOW").value(0); }
    quint32 focusWindow() {
        const auto reply = xcbReplyOrNone(m_connection, xcb_get_input_focus(m_connection),
                                          &xcb_get_input_focus_reply);
        return reply ? reply->focus : 0;
    }
    QList<quint32> clientList() { return values(root(), "_NET_CLIENT_LIST"); }
    QList<quint32> stackingOrder() { return values(root(), "_NET_CLIENT_LIST_STACKING"); }
    quint32 numberOfDesktops() { return values(root(), "_NET_NUMBER_OF_DESKTOPS").value(0); }

    // The 32-bit values of a property of `window`.
    QList<quint32> values(quint32 window, const char* name) {
        const auto reply = xcbReplyOrNone(m_connection,
                                          xcb_get_property(m_connection, false, window, atom(name),
                                                           XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
                                          &xcb_get_property_reply);
        if (!reply || reply->format != 32)
            return {};
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
        return QList<quint32>(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }

    // Whether `_NET_WM_STATE` of `window` holds the state `name`.
    bool hasState(quint32 window, const char* name) {
        return values(window, "_NET_WM_STATE").contains(atom(name));
    }

    // The client area of `window` and its frame (the client with
    // `_NET_FRAME_EXTENTS`), in root pixels.
    QRect clientRect(quint32 window) {
        const auto geometry = xcbReplyOrNone(m_connection, xcb_get_geometry(m_connection, window),
                                             &xcb_get_geometry_reply);
        const auto position = xcbReplyOrNone(
            m_connection, xcb_translate_coordinates(m_connection, window, root(), 0, 0),
            &xcb_translate_coordinates_reply);
        if (!geometry || !position)
            return {};
        return QRect(position->dst_x, position->dst_y, geometry->width, geometry->height);
    }
    QRect frameRect(quint32 window) {
        const QList<quint32> extents = values(window, "_NET_FRAME_EXTENTS");
        const QRect client = clientRect(window);
        if (extents.size() < 4)
            return client;
        return client.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]),
                               int(extents[3]));
    }

    // The parent of `window` in the window tree; 0 when it is gone.
    quint32 parent(quint32 window) {
        const auto reply = xcbReplyOrNone(m_connection, xcb_query_tree(m_connection, window),
                                          &xcb_query_tree_reply);
        return reply ? reply->parent : 0;
    }
    xcb_window_t rootWindow() const { return root(); }

    // Whether `window` and all its ancestors are mapped.
    bool isViewable(quint32 window) {
        const auto reply =
            xcbReplyOrNone(m_connection, xcb_get_window_attributes(m_connection, window),
                           &xcb_get_window_attributes_reply);
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // Sets `_NET_WM_NAME` of `window` to `bytes`, as its program would.
    void setTitle(quint32 window, const QByteArray& bytes) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"),
                            atom("UTF8_STRING"), 8, quint32(bytes.size()), bytes.constData());
        sync();
    }

    // Destroys `window`, as its program would.
    void destroyWindow(quint32 window) {
        xcb_destroy_window(m_connection, window);
        sync();
    }

    // Waits until the server has done all this client asked.
    void sync() {
        xcbReplyOrNone(m_connection, xcb_get_input_focus(m_connection), &xcb_get_input_focus_reply);
    }

private:
    xcb_window_t root() const {
        return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    xcb_atom_t atom(const char* name) {
        const auto reply = xcbReplyOrNone(
            m_connection, xcb_intern_atom(m_connection, false, quint16(qstrlen(name)), name),
            &xcb_intern_atom_reply);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_connection_t* m_connection;
};

} // namespace Orv::Testing
