// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/X11Screens.h"

#include "Platform/linux/EdidIdentity.h"
#include "Platform/linux/QtX11Connection.h"
#include "Platform/linux/XcbReply.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/randr.h>

namespace Orv {

// Turns the X server's monitors into logical, y-up screen descriptions and reports when they
// change. It works on Qt's own X connection, so replies are read directly while events arrive
// through a native event filter. RandR events, root property changes, Qt geometry changes and new
// dock struts all meet in `noteChange`, which drops the cached monitor list and queues one
// `screensChanged`. The next reader rebuilds that list through `monitors()`. The first monitor's
// bottom-left corner is the origin for screens and pointer alike, so the order of the list
// matters.
struct X11Screens::Connection {
    QtX11Connection x11;
    quint8 randrEventBase = 0;
    bool hasMonitors = false;
    xcb_atom_t workArea = XCB_ATOM_NONE;
    xcb_atom_t currentDesktop = XCB_ATOM_NONE;
    xcb_atom_t edid = XCB_ATOM_NONE;
};

// Without an X connection the constructor stops early, leaving no event filter and no atoms; the
// readers that talk to the server test `x11` first and then give empty results.
X11Screens::X11Screens(QObject* parent)
    : Screens(parent)
    , m_x(std::make_unique<Connection>()) {
    m_x->x11 = QtX11Connection::current();
    if (!m_x->x11)
        return;
    xcb_connection_t* c = m_x->x11.connection;
    const xcb_window_t root = m_x->x11.root;
    m_x->workArea = internAtom(c, "_NET_WORKAREA");
    m_x->currentDesktop = internAtom(c, "_NET_CURRENT_DESKTOP");
    m_x->edid = internAtom(c, "EDID");

    // xcb caches this reply and keeps ownership of it, so unlike the replies below it must not be
    // freed.
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (randr && randr->present) {
        m_x->randrEventBase = randr->first_event;
        const auto version =
            xcbReplyOrNone(c, xcb_randr_query_version(c, 1, 5), &xcb_randr_query_version_reply);
        // RandR 1.5 brought the monitor requests. With 1.4, `hasMonitors` stays false and
        // `readMonitors` falls back to the whole X screen.
        m_x->hasMonitors = version && (version->major_version > 1 || (version->major_version == 1 &&
                                                                      version->minor_version >= 5));
        // Events are selected per client: ask for what Qt asks for, too.
        xcb_randr_select_input(
            c, root,
            XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE |
                XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_PROPERTY);
    }
    // The work area arrives as a property change of the root window; keep
    // the events Qt already selected there.
    const auto attributes =
        xcbReplyOrNone(c, xcb_get_window_attributes(c, root), &xcb_get_window_attributes_reply);
    // Setting the event mask replaces this connection's earlier one, so Qt's bits have to be
    // merged in.
    const quint32 mask =
        (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    qGuiApp->installNativeEventFilter(this);
    // A change of the screens' scale (the desktop's Xft/DPI setting, which
    // Qt follows) comes with no RandR event, yet every logical frame kept
    // here changes with it: Qt's screens tell.
    const auto followScale = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &X11Screens::noteChange);
    };
    for (QScreen* screen : QGuiApplication::screens())
        followScale(screen);
    // Screens plugged in later need the same connection, or a change of their geometry would go
    // unnoticed.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, followScale);
}

X11Screens::~X11Screens() {
    // Mirrors the constructor, which installs the filter only with an X connection; the
    // application object may already be gone by now.
    if (m_x->x11 && qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

bool X11Screens::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client; clearing it lets those compare equal
    // to ordinary ones.
    const quint8 type = event->response_type & ~0x80;
    // A zero base means RandR is absent. Without that test, its offsets 0 and 1 would be compared
    // against core protocol codes.
    if (m_x->randrEventBase && (type == m_x->randrEventBase + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                                type == m_x->randrEventBase + XCB_RANDR_NOTIFY)) {
        noteChange();
    } else if (type == XCB_PROPERTY_NOTIFY) {
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        if (property->window == m_x->x11.root &&
            (property->atom == m_x->workArea || property->atom == m_x->currentDesktop))
            noteChange();
    }
    return false; // Qt follows the screens too
}

// Drops the cache at once, so a read before the queued call already sees fresh values, and folds a
// burst into one signal: five events in one turn emit `screensChanged` once.
void X11Screens::noteChange() {
    m_monitors.reset();
    if (m_changePending)
        return;
    m_changePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so a change noted by a slot queues another round instead
            // of being lost.
            m_changePending = false;
            // Dropped again because a read since the event may have refilled the cache before Qt
            // had updated its scale.
            m_monitors.reset();
            Q_EMIT screensChanged();
        },
        Qt::QueuedConnection);
}

double X11Screens::scale() const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->devicePixelRatio() : 1.0;
}

// The reference points into the cache and dies with the next `noteChange`; copy what must outlive
// it.
const QList<X11Screens::Monitor>& X11Screens::monitors() const {
    if (!m_monitors)
        m_monitors = readMonitors();
    return *m_monitors;
}

QList<X11Screens::Monitor> X11Screens::readMonitors() const {
    QList<Monitor> result;
    if (!m_x->x11)
        return result;
    xcb_connection_t* c = m_x->x11.connection;
    // Read in X pixels, kept in logical ones.
    QList<QRect> pixels;
    if (m_x->hasMonitors) {
        const auto reply = xcbReplyOrNone(c, xcb_randr_get_monitors(c, m_x->x11.root, true),
                                          &xcb_randr_get_monitors_reply);
        if (reply) {
            for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
                 xcb_randr_monitor_info_next(&it)) {
                const xcb_randr_monitor_info_t* info = it.data;
                const QRect frame(info->x, info->y, info->width, info->height);
                Monitor monitor;
                const xcb_randr_output_t* outputs = xcb_randr_monitor_info_outputs(info);
                for (int i = 0; i < xcb_randr_monitor_info_outputs_length(info); ++i) {
                    // A monitor can span several outputs; the first one that yields a number names
                    // it.
                    monitor.displayNumber = readDisplayNumber(outputs[i]);
                    if (monitor.displayNumber)
                        break;
                }
                // The primary monitor goes to the front, where `originInQt` looks for it. `result`
                // and `pixels` take the same index, as the loop below pairs them by position.
                const qsizetype index = info->primary ? 0 : result.size();
                result.insert(index, monitor);
                pixels.insert(index, frame);
            }
        }
    }
    // No monitors from RandR: the connection's whole X screen stands in as a single monitor
    // without a display number.
    if (result.isEmpty()) {
        const xcb_setup_t* setup = xcb_get_setup(c);
        xcb_screen_iterator_t roots = xcb_setup_roots_iterator(setup);
        for (int screen = m_x->x11.screenNumber; roots.rem && screen > 0; --screen)
            xcb_screen_next(&roots);
        if (roots.rem) {
            result.append(Monitor{});
            pixels.append(QRect(0, 0, roots.data->width_in_pixels, roots.data->height_in_pixels));
        }
    }
    const double ratio = scale();
    // Positions shrink along with sizes: at ratio 2, a monitor at x 3840 and 2560 wide becomes x
    // 1920, width 1280.
    const auto logical = [ratio](const QRectF& rect) {
        return QRectF(rect.x() / ratio, rect.y() / ratio, rect.width() / ratio,
                      rect.height() / ratio);
    };
    // Dock struts are cut from each monitor separately and win over the work area, a single
    // rectangle for the whole desktop, which is only read when there are none.
    const std::optional<QRectF> workArea = m_struts.isEmpty() ? readWorkArea() : std::nullopt;
    for (qsizetype i = 0; i < result.size(); ++i) {
        Monitor& monitor = result[i];
        monitor.frame = logical(pixels.at(i));
        QRectF visible = monitor.frame;
        if (!m_struts.isEmpty())
            visible = logical(withoutStruts(pixels.at(i), m_struts));
        else if (workArea)
            visible = monitor.frame.intersected(logical(*workArea));
        // A monitor left with no visible area, such as one wholly outside the work area, reports
        // its full frame instead.
        monitor.visibleFrame = visible.isEmpty() ? monitor.frame : visible;
    }
    return result;
}

void X11Screens::setDockStruts(QList<DockStrut> struts) {
    // Equal struts end here, so repeating them neither discards the cache nor signals a change.
    if (struts == m_struts)
        return;
    m_struts = std::move(struts);
    noteChange();
}

std::optional<QRectF> X11Screens::readWorkArea() const {
    xcb_connection_t* c = m_x->x11.connection;
    const xcb_window_t root = m_x->x11.root;
    quint32 desktop = 0;
    const auto current = xcbReplyOrNone(
        c, xcb_get_property(c, false, root, m_x->currentDesktop, XCB_ATOM_CARDINAL, 0, 1),
        &xcb_get_property_reply);
    if (current && current->format == 32 && xcb_get_property_value_length(current.get()) >= 4)
        desktop = *static_cast<const quint32*>(xcb_get_property_value(current.get()));
    // The property holds four numbers per desktop, and offsets count in 32-bit units: desktop 2
    // starts at offset 8. An unreadable current desktop leaves 0, the first one.
    const auto area = xcbReplyOrNone(
        c, xcb_get_property(c, false, root, m_x->workArea, XCB_ATOM_CARDINAL, desktop * 4, 4),
        &xcb_get_property_reply);
    // The length is in bytes: four 32-bit values make 16, and a shorter reply would be read past
    // its end.
    if (!area || area->format != 32 || xcb_get_property_value_length(area.get()) < 16)
        return std::nullopt;
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(area.get()));
    return QRectF(values[0], values[1], values[2], values[3]);
}

std::optional<quint32> X11Screens::readDisplayNumber(quint32 output) const {
    xcb_connection_t* c = m_x->x11.connection;
    if (m_x->edid == XCB_ATOM_NONE)
        return std::nullopt;
    // The 256 counts 32-bit units, so up to 1024 bytes of the property are fetched.
    const auto reply = xcbReplyOrNone(
        c, xcb_randr_get_output_property(c, output, m_x->edid, XCB_ATOM_ANY, 0, 256, false, false),
        &xcb_randr_get_output_property_reply);
    if (!reply || reply->format != 8)
        return std::nullopt;
    const QByteArray edid(
        reinterpret_cast<const char*>(xcb_randr_get_output_property_data(reply.get())),
        xcb_randr_get_output_property_data_length(reply.get()));
    return EdidIdentity::displayNumber(edid);
}

QPointF X11Screens::originInQt() const {
    const QList<Monitor>& all = monitors();
    if (all.isEmpty())
        return {};
    return all.first().frame.bottomLeft();
}

QList<ScreenDescription> X11Screens::screens() const {
    QList<ScreenDescription> result;
    const QPointF origin = originInQt();
    for (const Monitor& monitor : monitors()) {
        result.append({monitor.displayNumber, fromQt(monitor.frame, origin),
                       fromQt(monitor.visibleFrame, origin)});
    }
    return result;
}

QPointF X11Screens::pointerLocation() const {
    if (!m_x->x11)
        return {};
    xcb_connection_t* c = m_x->x11.connection;
    const auto reply =
        xcbReplyOrNone(c, xcb_query_pointer(c, m_x->x11.root), &xcb_query_pointer_reply);
    if (!reply)
        return {};
    const double ratio = scale();
    const QPointF origin = originInQt();
    // Y flips around the origin. With a 3840x2160 primary at 0,0 and ratio 2, the origin is (0,
    // 1080), and a pointer at pixel (200, 160) gives (100, 1000).
    return {reply->root_x / ratio - origin.x(), origin.y() - reply->root_y / ratio};
}

} // namespace Orv
