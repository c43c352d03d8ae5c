// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/X11RunningApps.h"

#include "Core/Async/Async.h"
#include "Core/Async/CancellationSource.h"
#include "Platform/Freedesktop/DesktopEntryMatcher.h"
#include "Platform/ProcessReader.h"
#include "Platform/linux/DockStruts.h"
#include "Platform/linux/X11ClientWindow.h"
#include "Platform/linux/X11Screens.h"
#include "Platform/linux/XcbReply.h"

#include <QGuiApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QSocketNotifier>
#include <QSysInfo>

#include <cmath>
#include <csignal>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace Orv {

namespace {

Q_LOGGING_CATEGORY(lcWindows, "orv.windows")

using namespace std::chrono_literals;

// How long a frame request waits for the window manager before reading back.
// A window that gets there ends the wait at once; only a request the window
// manager ignores waits it out. A busy window manager can take far longer
// than a frame, and a move judged failed too early is never put back and
// sends the user to the permission settings: a freshly started openbox took
// over a second to centre a window for focus mode.
constexpr auto frameReadBackWait = 3000ms;
// _NET_MOVERESIZE_WINDOW's flags: x, y, width and height given.
constexpr quint32 moveResizeX = 1 << 8, moveResizeY = 1 << 9, moveResizeWidth = 1 << 10,
                  moveResizeHeight = 1 << 11;
// Deeper than any window tree a toolkit and a window manager build.
constexpr int maxTreeDepth = 64;

// Root-window pixels and y-up points: the primary screen's bottom-left
// corner in Qt's logical coordinates, and the pixels in a point.
struct PixelSpace {
    QPointF originInQt;
    double ratio = 1.0;

    QRectF toPoints(const QRect& pixels) const {
        return {pixels.x() / ratio - originInQt.x(),
                originInQt.y() - (pixels.y() + pixels.height()) / ratio, pixels.width() / ratio,
                pixels.height() / ratio};
    }
    // Only a request rounds.
    QRect toPixels(const QRectF& points) const {
        return QRect(int(std::lround((points.x() + originInQt.x()) * ratio)),
                     int(std::lround((originInQt.y() - points.y() - points.height()) * ratio)),
                     int(std::lround(points.width() * ratio)),
                     int(std::lround(points.height() * ratio)));
    }
    friend bool operator==(const PixelSpace&, const PixelSpace&) = default;
};

bool within(int a, int b, int tolerance) {
    return std::abs(a - b) <= tolerance;
}
bool samePosition(const QRect& a, const QRect& b) {
    return within(a.x(), b.x(), 1) && within(a.y(), b.y(), 1);
}
bool sameSize(const QRect& a, const QRect& b) {
    return within(a.width(), b.width(), 1) && within(a.height(), b.height(), 1);
}
// Whether a window that sizes itself in steps of `increment` (a terminal's
// character cells) got as near `target` as its steps allow: the window
// manager takes the nearest size it accepts, at most a step off.
bool sizeReached(const QRect& now, const QRect& target, QSize increment) {
    return within(now.width(), target.width(), std::max(1, increment.width() - 1)) &&
           within(now.height(), target.height(), std::max(1, increment.height() - 1));
}

QList<xcb_window_t> windowsReply(xcb_ewmh_connection_t& ewmh, xcb_get_property_cookie_t cookie,
                                 uint8_t (*read)(xcb_ewmh_connection_t*, xcb_get_property_cookie_t,
                                                 xcb_ewmh_get_windows_reply_t*,
                                                 xcb_generic_error_t**)) {
    xcb_ewmh_get_windows_reply_t windows;
    xcb_generic_error_t* error = nullptr;
    QList<xcb_window_t> list;
    if (read(&ewmh, cookie, &windows, &error)) {
        list = QList<xcb_window_t>(windows.windows, windows.windows + windows.windows_len);
        xcb_ewmh_get_windows_reply_wipe(&windows);
    }
    std::free(error);
    return list;
}

} // namespace

struct X11RunningApps::Connection {
    xcb_connection_t* connection = nullptr;
    xcb_ewmh_connection_t ewmh{};
    int screen = 0;

    xcb_window_t root() const { return ewmh.screens[screen]->root; }
    QSize rootSize() const {
        return {ewmh.screens[screen]->width_in_pixels, ewmh.screens[screen]->height_in_pixels};
    }
};

// Where a listed window is and what a frame request must know of it.
struct X11RunningApps::Placement {
    qint32 pid = 0;
    QRect frame; // root pixels
    QMargins extents;
    bool maximized = false;
    bool fixedSize = false;
    QSize sizeIncrement{1, 1};
};

// What the watcher publishes; never changed once published.
struct X11RunningApps::Snapshot {
    QList<RunningApp> apps;
    QList<AppWindow> windows; // on screen, front to back
    QHash<quint32, Placement> placements;
    std::optional<RunningApp> frontmost;
    quint32 activeWindow = 0;
    QList<DockStrut> struts;
    PixelSpace space;

    std::optional<Placement> placementOf(quint32 window) const {
        const auto it = placements.constFind(window);
        return it == placements.cend() ? std::nullopt : std::optional<Placement>(*it);
    }
};

// Follows the client list and the clients on the connection's own thread
// and rebuilds the snapshot; every member is used on that thread only.
class X11RunningApps::Watcher : public QObject {
public:
    Watcher(Connection& connection, const ProcessReader& reader, qint64 ownPid,
            std::function<void(Snapshot)> publish)
        : m_connection(connection)
        , m_reader(reader)
        , m_ownPid(ownPid)
        , m_publish(std::move(publish))
        , m_hostName(QSysInfo::machineHostName()) {
        const xcb_ewmh_connection_t& ewmh = connection.ewmh;
        m_clientProperties = {
            ewmh._NET_WM_NAME,    XCB_ATOM_WM_NAME,           ewmh._NET_WM_STATE,
            ewmh._NET_WM_DESKTOP, ewmh._NET_FRAME_EXTENTS,    XCB_ATOM_WM_NORMAL_HINTS,
            ewmh._NET_WM_STRUT,   ewmh._NET_WM_STRUT_PARTIAL, ewmh._NET_WM_WINDOW_TYPE,
            XCB_ATOM_WM_CLASS,    ewmh._NET_WM_PID,           XCB_ATOM_WM_CLIENT_MACHINE};
        m_space.originInQt = QPointF(0, connection.rootSize().height());
    }

    void start() {
        xcb_connection_t* c = m_connection.connection;
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, m_connection.root(), XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
        m_notifier = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
        // Selecting first means no change can slip between the two.
        readClientList();
        readRoot();
        rebuild();
        readEvents();
    }

    void setDesktopEntries(QList<DesktopEntryFields> entries) {
        m_matcher = DesktopEntryMatcher(std::move(entries));
        rebuild();
    }

    void setPixelSpace(PixelSpace space) {
        if (space == m_space)
            return;
        m_space = space;
        rebuild();
    }

    // Events another thread's request took off the socket wait in xcb's
    // queue, where the socket notifier never sees them.
    void takeQueuedEvents() {
        if (m_notifier && m_notifier->isEnabled())
            readEvents();
    }

private:
    struct Changes {
        bool clientList = false;
        bool root = false;
        QSet<xcb_window_t> windows;
        bool any() const { return clientList || root || !windows.isEmpty(); }
    };

    void readEvents() {
        Changes changes = takeEvents(&xcb_poll_for_event);
        // Replies awaited while reading may have pulled events into xcb's
        // queue, where the socket notifier no longer sees them.
        while (changes.any()) {
            apply(changes);
            changes = takeEvents(&xcb_poll_for_queued_event);
        }
        if (xcb_connection_has_error(m_connection.connection)) {
            qCWarning(lcWindows).noquote() << "orv: lost the X connection for the window list";
            m_notifier->setEnabled(false);
            m_windows.clear();
            m_clientOrder.clear();
            m_stackingOrder.clear();
            m_activeWindow = 0;
            m_frontPid = 0;
            rebuild();
        }
    }

    // Takes every event there is (errors of requests about windows gone
    // meanwhile among them); what they changed.
    Changes takeEvents(xcb_generic_event_t* (*next)(xcb_connection_t*)) {
        const xcb_ewmh_connection_t& ewmh = m_connection.ewmh;
        Changes changes;
        while (XcbReply<xcb_generic_event_t> event{next(m_connection.connection)}) {
            switch (event->response_type & ~0x80) {
            case XCB_PROPERTY_NOTIFY: {
                const auto* notify =
                    reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
                if (notify->window == m_connection.root()) {
                    changes.clientList |= notify->atom == ewmh._NET_CLIENT_LIST ||
                                          notify->atom == ewmh._NET_CLIENT_LIST_STACKING;
                    changes.root |= notify->atom == ewmh._NET_ACTIVE_WINDOW ||
                                    notify->atom == ewmh._NET_CURRENT_DESKTOP;
                } else if (m_clientProperties.contains(notify->atom) &&
                           m_windows.contains(notify->window)) {
                    changes.windows.insert(notify->window);
                }
                break;
            }
            case XCB_CONFIGURE_NOTIFY:
                noteClient(
                    changes,
                    reinterpret_cast<const xcb_configure_notify_event_t*>(event.get())->window);
                break;
            case XCB_MAP_NOTIFY:
                noteClient(changes,
                           reinterpret_cast<const xcb_map_notify_event_t*>(event.get())->window);
                break;
            case XCB_UNMAP_NOTIFY:
                noteClient(changes,
                           reinterpret_cast<const xcb_unmap_notify_event_t*>(event.get())->window);
                break;
            case XCB_REPARENT_NOTIFY:
                // Framed (or unframed) anew: its top-level window changed.
                noteClient(
                    changes,
                    reinterpret_cast<const xcb_reparent_notify_event_t*>(event.get())->window);
                break;
            default:
                break;
            }
        }
        return changes;
    }

    void noteClient(Changes& changes, xcb_window_t window) const {
        if (m_windows.contains(window))
            changes.windows.insert(window);
    }

    void apply(const Changes& changes) {
        QSet<xcb_window_t> fresh;
        if (changes.clientList)
            fresh = readClientList();
        QList<xcb_window_t> again;
        for (const xcb_window_t window : changes.windows) {
            if (m_windows.contains(window) && !fresh.contains(window))
                again.append(window);
        }
        readWindows(again);
        if (changes.root)
            readRoot();
        if (!again.isEmpty())
            readProcesses();
        rebuild();
    }

    // Reads both lists and the windows new to them; the new ones.
    QSet<xcb_window_t> readClientList() {
        xcb_ewmh_connection_t& ewmh = m_connection.ewmh;
        const int screen = m_connection.screen;
        const auto listCookie = xcb_ewmh_get_client_list(&ewmh, screen);
        const auto stackingCookie = xcb_ewmh_get_client_list_stacking(&ewmh, screen);
        m_clientOrder = windowsReply(ewmh, listCookie, &xcb_ewmh_get_client_list_reply);
        m_stackingOrder =
            windowsReply(ewmh, stackingCookie, &xcb_ewmh_get_client_list_stacking_reply);
        if (m_stackingOrder.isEmpty())
            m_stackingOrder = m_clientOrder;

        QHash<xcb_window_t, X11ClientWindow> windows;
        QList<xcb_window_t> added;
        for (const xcb_window_t window : std::as_const(m_clientOrder)) {
            if (const auto it = m_windows.constFind(window); it != m_windows.cend())
                windows.insert(window, *it);
            else if (!windows.contains(window) && !added.contains(window))
                added.append(window);
        }
        m_windows = std::move(windows);
        // Selected before the reads, so a change after them is heard of.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        for (const xcb_window_t window : std::as_const(added))
            xcb_change_window_attributes(m_connection.connection, window, XCB_CW_EVENT_MASK, &mask);
        readWindows(added);
        readProcesses();
        return QSet<xcb_window_t>(added.cbegin(), added.cend());
    }

    // Reads `windows` afresh, in one round trip.
    void readWindows(const QList<xcb_window_t>& windows) {
        QList<X11ClientWindowRequests> requests;
        requests.reserve(windows.size());
        for (const xcb_window_t window : windows)
            requests.append(requestClientWindow(m_connection.ewmh, m_connection.root(), window));
        for (const X11ClientWindowRequests& request : std::as_const(requests))
            m_windows.insert(request.window,
                             readClientWindow(m_connection.ewmh, request, m_hostName));
        readTopLevels(windows);
    }

    // Finds the child of the root holding each of `windows` (the frame the
    // window manager made for it), one level of the tree a round trip for
    // all of them.
    void readTopLevels(const QList<xcb_window_t>& windows) {
        xcb_connection_t* c = m_connection.connection;
        // Each window still climbing, and the ancestor it has reached.
        QList<std::pair<xcb_window_t, xcb_window_t>> climbing;
        for (const xcb_window_t window : windows)
            climbing.append({window, window});
        for (int depth = 0; depth < maxTreeDepth && !climbing.isEmpty(); ++depth) {
            QList<xcb_query_tree_cookie_t> cookies;
            cookies.reserve(climbing.size());
            for (const auto& [window, ancestor] : std::as_const(climbing))
                cookies.append(xcb_query_tree(c, ancestor));
            QList<std::pair<xcb_window_t, xcb_window_t>> higher;
            for (qsizetype i = 0; i < climbing.size(); ++i) {
                const auto [window, ancestor] = climbing.at(i);
                const auto tree = xcbReplyOrNone(c, cookies.at(i), &xcb_query_tree_reply);
                const auto known = m_windows.find(window);
                if (!tree || known == m_windows.end())
                    continue; // gone meanwhile
                if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
                    known->topLevel = ancestor;
                else
                    higher.append({window, tree->parent});
            }
            climbing = std::move(higher);
        }
    }

    // A pid is read once while it owns windows; gone with its last window,
    // so a later process with the same pid is read afresh.
    void readProcesses() {
        QHash<qint32, std::optional<ProcessReader::Reading>> processes;
        for (const X11ClientWindow& window : std::as_const(m_windows)) {
            if (window.pid <= 0 || processes.contains(window.pid))
                continue;
            const auto known = m_processes.constFind(window.pid);
            processes.insert(window.pid,
                             known != m_processes.cend() ? *known : m_reader.read(window.pid));
        }
        m_processes = std::move(processes);
    }

    void readRoot() {
        xcb_ewmh_connection_t& ewmh = m_connection.ewmh;
        const auto activeCookie = xcb_ewmh_get_active_window(&ewmh, m_connection.screen);
        const auto desktopCookie = xcb_ewmh_get_current_desktop(&ewmh, m_connection.screen);
        xcb_window_t active = XCB_NONE;
        xcb_generic_error_t* error = nullptr;
        if (!xcb_ewmh_get_active_window_reply(&ewmh, activeCookie, &active, &error))
            active = XCB_NONE;
        std::free(error);
        error = nullptr;
        uint32_t desktop = 0;
        if (xcb_ewmh_get_current_desktop_reply(&ewmh, desktopCookie, &desktop, &error))
            m_currentDesktop = desktop;
        std::free(error);
        m_activeWindow = active;
    }

    void rebuild() {
        Snapshot snapshot;
        snapshot.space = m_space;
        QHash<qint32, qsizetype> indexOfPid;
        QList<bool> matched;
        QList<RunningApp>& apps = snapshot.apps;
        for (const xcb_window_t id : std::as_const(m_clientOrder)) {
            const X11ClientWindow window = m_windows.value(id);
            const auto reading = m_processes.value(window.pid);
            if (!window.makesApp || !reading)
                continue;
            auto index = indexOfPid.value(window.pid, -1);
            if (index < 0) {
                index = apps.size();
                indexOfPid.insert(window.pid, index);
                RunningApp app;
                app.pid = window.pid;
                app.startTime = reading->startTime;
                app.uid = reading->uid;
                app.name = window.wmClass.isEmpty() ? window.title : window.wmClass;
                apps.append(app);
                matched.append(false);
            }
            // The first of its windows that matches an entry names the application.
            if (matched.at(index))
                continue;
            if (const auto* entry =
                    m_matcher.match(window.wmInstance, window.wmClass, reading->executable)) {
                RunningApp& app = apps[index];
                if (!entry->name.isEmpty())
                    app.name = entry->name;
                app.desktopID = entry->desktopID;
                app.desktopFilePath = entry->path;
                matched[index] = true;
            }
        }
        // The two lists are read one after the other and may disagree for a
        // moment; a window counts once it is in the client list.
        for (const xcb_window_t id : std::as_const(m_stackingOrder)) {
            const auto window = m_windows.constFind(id);
            if (window == m_windows.cend())
                continue;
            const auto index = indexOfPid.value(window->pid, -1);
            if (window->makesApp && index >= 0)
                apps[index].windows.append(id);
        }

        for (auto it = m_stackingOrder.crbegin(); it != m_stackingOrder.crend(); ++it) {
            const auto window = m_windows.constFind(*it);
            if (window == m_windows.cend())
                continue;
            if (window->pid > 0)
                snapshot.placements.insert(*it, {window->pid, window->frame(), window->extents,
                                                 window->maximized, window->fixedSize,
                                                 window->sizeIncrement});
            if (window->isDock && window->mapped && !window->hidden)
                snapshot.struts += dockStruts(window->strut, m_connection.rootSize());
            if (window->pid <= 0 || !window->layer || !window->isOnScreen(m_currentDesktop))
                continue;
            AppWindow listed;
            listed.id = *it;
            listed.pid = window->pid;
            const auto index = indexOfPid.value(window->pid, -1);
            listed.desktopID = index >= 0 ? apps.at(index).desktopID : QString();
            listed.ownerName = index >= 0 ? apps.at(index).name : window->wmClass;
            listed.title = window->title;
            listed.frame = m_space.toPoints(window->frame());
            listed.layer = *window->layer;
            listed.topLevel = window->topLevel;
            snapshot.windows.append(listed);
        }

        // The frontmost application is the owner of the latest active window
        // that is not Orv's: while Orv's panel has the keyboard, the one
        // before. (openbox names no window for a moment while the focus
        // moves; that changes nothing either.) It counts while it runs.
        if (const auto active = m_windows.constFind(m_activeWindow);
            active != m_windows.cend() && active->pid != m_ownPid) {
            m_frontPid = active->pid;
        }
        snapshot.activeWindow = m_activeWindow;
        if (const auto index = indexOfPid.value(m_frontPid, -1); m_frontPid > 0 && index >= 0)
            snapshot.frontmost = apps.at(index);
        m_publish(std::move(snapshot));
    }

    Connection& m_connection;
    const ProcessReader& m_reader;
    qint64 m_ownPid = 0;
    std::function<void(Snapshot)> m_publish;
    QString m_hostName;
    QList<xcb_atom_t> m_clientProperties; // the properties of a client that are read
    QSocketNotifier* m_notifier = nullptr;
    DesktopEntryMatcher m_matcher;
    PixelSpace m_space;
    QList<xcb_window_t> m_clientOrder;   // the order windows were first managed
    QList<xcb_window_t> m_stackingOrder; // bottom-most first
    QHash<xcb_window_t, X11ClientWindow> m_windows;
    QHash<qint32, std::optional<ProcessReader::Reading>> m_processes;
    xcb_window_t m_activeWindow = XCB_NONE;
    quint32 m_currentDesktop = 0;
    qint32 m_frontPid = 0;
};

X11RunningApps::X11RunningApps(const ProcessReader& reader, X11Screens* screens, Clock& clock,
                               qint64 ownPid)
    : m_signaller(reader, ::getuid(), [](qint32 pid, int signal) { return ::kill(pid, signal); })
    , m_screens(screens)
    , m_clock(clock)
    , m_snapshot(std::make_shared<const Snapshot>())
    , m_taken(m_snapshot) {
    auto connection = std::make_unique<Connection>();
    connection->connection = xcb_connect(nullptr, &connection->screen);
    if (xcb_connection_has_error(connection->connection)) {
        xcb_disconnect(connection->connection);
        return;
    }
    xcb_intern_atom_cookie_t* atoms =
        xcb_ewmh_init_atoms(connection->connection, &connection->ewmh);
    if (!atoms || !xcb_ewmh_init_atoms_replies(&connection->ewmh, atoms, nullptr) ||
        connection->screen >= connection->ewmh.nb_screens) {
        xcb_disconnect(connection->connection);
        return;
    }
    m_connection = std::move(connection);
    m_thread.setObjectName(QStringLiteral("orv-running-apps"));
    m_watcher = new Watcher(*m_connection, reader, ownPid, [this](Snapshot snapshot) {
        {
            const QMutexLocker locker(&m_mutex);
            m_snapshot = std::make_shared<const Snapshot>(std::move(snapshot));
        }
        // Once per turn of the main thread, whatever the watcher published meanwhile.
        if (!m_snapshotPending.exchange(true))
            QMetaObject::invokeMethod(
                this, [this] { takeSnapshot(); }, Qt::QueuedConnection);
    });
    m_watcher->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(m_watcher, [watcher = m_watcher] { watcher->start(); });
    if (m_screens) {
        connect(m_screens, &Screens::screensChanged, this, &X11RunningApps::followScreens);
        followScreens();
    }
}

X11RunningApps::~X11RunningApps() {
    if (!m_connection)
        return;
    QMetaObject::invokeMethod(
        m_watcher, [watcher = m_watcher] { delete watcher; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    xcb_ewmh_connection_wipe(&m_connection->ewmh);
    xcb_disconnect(m_connection->connection);
}

void X11RunningApps::followScreens() {
    if (!m_connection)
        return;
    const QScreen* primary = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    const PixelSpace space{m_screens->originInQt(), primary ? primary->devicePixelRatio() : 1.0};
    QMetaObject::invokeMethod(m_watcher,
                              [watcher = m_watcher, space] { watcher->setPixelSpace(space); });
}

void X11RunningApps::takeSnapshot() {
    m_snapshotPending = false;
    const std::shared_ptr<const Snapshot> now = snapshot();
    const std::shared_ptr<const Snapshot> before = std::exchange(m_taken, now);
    if (m_screens && now->struts != before->struts)
        m_screens->setDockStruts(now->struts);
    const auto frontPid = [](const Snapshot& s) { return s.frontmost ? s.frontmost->pid : 0; };
    if (frontPid(*now) != 0 && frontPid(*now) != frontPid(*before))
        Q_EMIT applicationActivated(frontPid(*now));
    QSet<qint32> owners;
    for (const Placement& placement : now->placements)
        owners.insert(placement.pid);
    QSet<qint32> gone;
    for (const Placement& placement : before->placements) {
        if (!owners.contains(placement.pid))
            gone.insert(placement.pid);
    }
    for (const qint32 pid : std::as_const(gone))
        Q_EMIT applicationTerminated(pid);
    if (now->windows != before->windows)
        Q_EMIT windowsChanged();
    if (now->activeWindow != before->activeWindow)
        Q_EMIT activeWindowChanged();
    Q_EMIT snapshotPublished(QPrivateSignal());
}

void X11RunningApps::flush() {
    // While it writes, xcb also reads whatever the server has sent: an event
    // read here would wait in xcb's queue, unseen, until the next one came.
    // A window centred just before its activation kept its old frame that way.
    xcb_flush(m_connection->connection);
    QMetaObject::invokeMethod(m_watcher, [watcher = m_watcher] { watcher->takeQueuedEvents(); });
}

std::shared_ptr<const X11RunningApps::Snapshot> X11RunningApps::snapshot() const {
    const QMutexLocker locker(&m_mutex);
    return m_snapshot;
}

void X11RunningApps::setDesktopEntries(QList<DesktopEntryFields> entries) {
    if (!m_connection)
        return;
    QMetaObject::invokeMethod(m_watcher, [watcher = m_watcher, entries = std::move(entries)] {
        watcher->setDesktopEntries(entries);
    });
}

QList<RunningApp> X11RunningApps::runningApps() const {
    return snapshot()->apps;
}

QList<AppWindow> X11RunningApps::windows() const {
    return snapshot()->windows;
}

std::optional<RunningApp> X11RunningApps::frontmostApp() const {
    return snapshot()->frontmost;
}

std::optional<quint32> X11RunningApps::activeWindow() const {
    const quint32 window = snapshot()->activeWindow;
    return window == XCB_NONE ? std::nullopt : std::optional(window);
}

std::optional<AppWindow> X11RunningApps::focusedWindow(const ProcessIdentity& process) const {
    const std::shared_ptr<const Snapshot> now = snapshot();
    for (const RunningApp& app : now->apps) {
        if (app.pid == process.pid && app.startTime != process.startTime)
            return std::nullopt;
    }
    std::optional<AppWindow> topmost;
    for (const AppWindow& window : now->windows) {
        if (window.pid != process.pid)
            continue;
        if (window.id == now->activeWindow)
            return window;
        if (!topmost)
            topmost = window;
    }
    return topmost;
}

bool X11RunningApps::activate(const ProcessIdentity& process, quint32 timestamp) {
    const QList<quint32> windows = checkedWindows(process);
    if (windows.isEmpty())
        return false;
    raiseAndActivate(windows, timestamp);
    return true;
}

bool X11RunningApps::raise(quint32 window, const ProcessIdentity& process, quint32 timestamp) {
    if (!m_connection || !m_signaller.isSameOwnProcess(process))
        return false;
    const auto placement = snapshot()->placementOf(window);
    if (!placement || placement->pid != process.pid)
        return false;
    raiseAndActivate({window}, timestamp);
    return true;
}

void X11RunningApps::raiseAndActivate(const QList<quint32>& windows, quint32 timestamp) {
    xcb_ewmh_connection_t& ewmh = m_connection->ewmh;
    for (const quint32 window : windows)
        xcb_ewmh_request_restack_window(&ewmh, m_connection->screen, window, XCB_NONE,
                                        XCB_STACK_MODE_ABOVE);
    // Source 2: a pager or launcher acting for the user, which the window
    // manager does not hold to its focus-stealing rules.
    xcb_ewmh_request_change_active_window(&ewmh, m_connection->screen, windows.last(),
                                          XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, timestamp, XCB_NONE);
    flush();
    Q_EMIT activationRequested();
}

QCoro::Task<FrameOutcome> X11RunningApps::setFrame(quint32 window, ProcessIdentity process,
                                                   QRectF frame, bool withSize) {
    if (!m_connection || !m_signaller.isSameOwnProcess(process))
        co_return FrameOutcome{};
    const std::shared_ptr<const Snapshot> before = snapshot();
    auto placement = before->placementOf(window);
    if (!placement || placement->pid != process.pid)
        co_return FrameOutcome{};
    const QRect target = before->space.toPixels(frame);
    // A window of fixed size keeps it: only its position is asked for.
    const bool askSize = withSize && !(placement->fixedSize && !sameSize(placement->frame, target));
    const auto reached = [target, askSize](const Placement& now) {
        return samePosition(now.frame, target) &&
               (!askSize || sizeReached(now.frame, target, now.sizeIncrement));
    };
    const QPointer<X11RunningApps> self(this);
    xcb_ewmh_connection_t& ewmh = m_connection->ewmh;
    const int screen = m_connection->screen;
    if (!reached(*placement) && placement->maximized) {
        // The window manager would keep a maximised window where it is; and
        // restored, it may wear other decorations.
        xcb_ewmh_request_change_wm_state(
            &ewmh, screen, window, XCB_EWMH_WM_STATE_REMOVE, ewmh._NET_WM_STATE_MAXIMIZED_VERT,
            ewmh._NET_WM_STATE_MAXIMIZED_HORZ, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
        xcb_ewmh_request_change_wm_state(&ewmh, screen, window, XCB_EWMH_WM_STATE_REMOVE,
                                         ewmh._NET_WM_STATE_FULLSCREEN, XCB_NONE,
                                         XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
        flush();
        placement = co_await readBack(window, [](const Placement& now) { return !now.maximized; });
        if (!self || !placement)
            co_return FrameOutcome{};
    }
    // The decorations may change under the request (a restored window gets
    // its borders back a moment later): then the size is asked for again.
    QMargins extents;
    for (int attempt = 0; attempt < 2 && !reached(*placement); ++attempt) {
        if (attempt > 0 && (!askSize || placement->extents == extents))
            break;
        extents = placement->extents;
        // x and y place the frame; width and height size the client.
        const quint32 flags =
            moveResizeX | moveResizeY | (askSize ? moveResizeWidth | moveResizeHeight : 0);
        xcb_ewmh_request_moveresize_window(
            &ewmh, screen, window, XCB_GRAVITY_NORTH_WEST, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
            xcb_ewmh_moveresize_window_opt_flags_t(flags), quint32(target.x()), quint32(target.y()),
            quint32(std::max(target.width() - extents.left() - extents.right(), 1)),
            quint32(std::max(target.height() - extents.top() - extents.bottom(), 1)));
        flush();
        placement = co_await readBack(window, reached);
        if (!self || !placement)
            co_return FrameOutcome{};
    }
    co_return FrameOutcome{samePosition(placement->frame, target),
                           !withSize ||
                               sizeReached(placement->frame, target, placement->sizeIncrement)};
}

QCoro::Task<std::optional<X11RunningApps::Placement>>
X11RunningApps::readBack(quint32 window, std::function<bool(const Placement&)> done) {
    // X reports no refusal: wait for the window to get there, or give the
    // window manager a moment and read back what it did.
    const QPointer<X11RunningApps> self(this);
    CancellationSource arrived;
    const QMetaObject::Connection watch =
        connect(this, &X11RunningApps::snapshotPublished, this, [this, window, &done, &arrived] {
            const auto now = snapshot()->placementOf(window);
            if (!now || done(*now))
                arrived.cancel();
        });
    co_await sleep(m_clock, frameReadBackWait, arrived.token());
    if (!self)
        co_return std::nullopt;
    disconnect(watch);
    co_return snapshot()->placementOf(window);
}

bool X11RunningApps::closeWindows(const ProcessIdentity& process) {
    const QList<quint32> windows = checkedWindows(process);
    for (const quint32 window : windows)
        xcb_ewmh_request_close_window(&m_connection->ewmh, m_connection->screen, window,
                                      XCB_CURRENT_TIME, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    if (!windows.isEmpty())
        flush();
    return !windows.isEmpty();
}

bool X11RunningApps::sendSignal(const ProcessIdentity& process, int signal) {
    // No listing needed: the process may have closed its last window since
    // it was listed, and the re-check alone tells it is still the same one.
    return m_connection && m_signaller.send(process, signal);
}

QList<quint32> X11RunningApps::checkedWindows(const ProcessIdentity& process) const {
    return m_connection ? m_signaller.windowsToActOn(runningApps(), process) : QList<quint32>();
}

} // namespace Orv
