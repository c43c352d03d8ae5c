// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

#include <optional>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace Orv {

/// What one managed window tells of itself, as read in one batch of
/// requests. Geometry is in X pixels of the root window. Plain value.
struct X11ClientWindow {
    qint32 pid = 0; // 0: unknown, or a pid of another machine
    /// It makes its owner an application: a normal or dialog window (or one
    /// without a type) that is not kept off the taskbar.
    bool makesApp = false;
    /// Its stacking layer in the window list; none for desktop backgrounds,
    /// menus, tooltips and the like, which the list leaves out.
    std::optional<int> layer;
    bool isDock = false;
    QString wmInstance;
    QString wmClass;
    QString title;
    /// `_NET_WM_DESKTOP`; none when unset.
    std::optional<quint32> desktop;
    bool sticky = false;
    bool hidden = false;
    /// Maximised in either direction or full screen.
    bool maximized = false;
    /// The client itself is mapped (withdrawn and minimised ones are not).
    bool mapped = false;
    /// Its WM_NORMAL_HINTS minimum size equals its maximum.
    bool fixedSize = false;
    /// The steps its WM_NORMAL_HINTS let its size change by (a terminal's
    /// character cell); 1 × 1 when they give none.
    QSize sizeIncrement{1, 1};
    /// The decorations around the client (`_NET_FRAME_EXTENTS`; none: 0).
    QMargins extents;
    /// The client area on the root window.
    QRect client;
    /// Its `_NET_WM_STRUT_PARTIAL`, else its `_NET_WM_STRUT`, as read.
    QList<quint32> strut;
    /// The child of the root holding it (its frame, or itself); 0 when unknown.
    quint32 topLevel = 0;

    /// The client with its decorations.
    QRect frame() const { return client.marginsAdded(extents); }
    /// Whether it shows on `currentDesktop` (and is not minimised).
    bool isOnScreen(quint32 currentDesktop) const {
        return mapped && !hidden &&
               (sticky || !desktop || *desktop == currentDesktop || *desktop == 0xFFFFFFFF);
    }

    friend bool operator==(const X11ClientWindow&, const X11ClientWindow&) = default;
};

/// The requests that read one window, sent together so that a batch of
/// windows costs one round trip; `readClientWindow` takes their answers.
struct X11ClientWindowRequests {
    xcb_window_t window = 0;
    xcb_get_property_cookie_t pid, type, state, netName, name, wmClass, machine, desktop, extents,
        normalHints, strutPartial, strut;
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t position;
};

/// Sends the requests for `window` on `ewmh`'s connection; `root` is its screen's root.
X11ClientWindowRequests requestClientWindow(xcb_ewmh_connection_t& ewmh, xcb_window_t root,
                                            xcb_window_t window);

/// Waits for the answers of `requests`. A window whose WM_CLIENT_MACHINE
/// names another host than `hostName` gets no pid. Errors (a window gone
/// meanwhile) are taken here and leave the fields at their defaults.
X11ClientWindow readClientWindow(xcb_ewmh_connection_t& ewmh,
                                 const X11ClientWindowRequests& requests, const QString& hostName);

} // namespace Orv
