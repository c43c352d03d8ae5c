// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/X11RunningApps.h"

#include "Platform/Freedesktop/DesktopEntryMatcher.h"
#include "Platform/ProcessReader.h"
#include "Platform/linux/XcbReply.h"

#include <QHash>
#include <QSocketNotifier>
#include <QSysInfo>

#include <csignal>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace Orv {

struct X11RunningApps::Connection {
    xcb_connection_t* connection = nullptr;
    xcb_ewmh_connection_t ewmh{};
    int screen = 0;

    xcb_window_t root() const { return ewmh.screens[screen]->root; }
};

namespace {

// What one managed window tells of itself.
struct ClientWindow {
    qint32 pid = 0; // 0: unknown, or a pid of another machine
    bool makesApp = false;
    QString wmInstance;
    QString wmClass;
    QString title;
};

// The window types that make their owner an application; a window without a
// type is a normal one. The first type this list knows decides.
enum class TypeVerdict { Counts, DoesNotCount, Unknown };

TypeVerdict verdictOf(const xcb_ewmh_connection_t& ewmh, xcb_atom_t type) {
    if (type == ewmh._NET_WM_WINDOW_TYPE_NORMAL || type == ewmh._NET_WM_WINDOW_TYPE_DIALOG)
        return TypeVerdict::Counts;
    for (const xcb_atom_t other :
         {ewmh._NET_WM_WINDOW_TYPE_DESKTOP, ewmh._NET_WM_WINDOW_TYPE_DOCK,
          ewmh._NET_WM_WINDOW_TYPE_TOOLBAR, ewmh._NET_WM_WINDOW_TYPE_MENU,
          ewmh._NET_WM_WINDOW_TYPE_UTILITY, ewmh._NET_WM_WINDOW_TYPE_SPLASH,
          ewmh._NET_WM_WINDOW_TYPE_DROPDOWN_MENU, ewmh._NET_WM_WINDOW_TYPE_POPUP_MENU,
          ewmh._NET_WM_WINDOW_TYPE_TOOLTIP, ewmh._NET_WM_WINDOW_TYPE_NOTIFICATION,
          ewmh._NET_WM_WINDOW_TYPE_COMBO, ewmh._NET_WM_WINDOW_TYPE_DND}) {
        if (type == other)
            return TypeVerdict::DoesNotCount;
    }
    return TypeVerdict::Unknown;
}

QByteArray propertyBytes(const xcb_get_property_reply_t* reply) {
    if (!reply || reply->format != 8)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                      xcb_get_property_value_length(reply));
}

xcb_get_property_cookie_t getStringProperty(xcb_connection_t* connection, xcb_window_t window,
                                            xcb_atom_t property) {
    return xcb_get_property(connection, false, window, property, XCB_ATOM_STRING, 0, 1024);
}

// The requests for one window, sent together and answered together, so a
// batch of new windows costs one round trip.
struct WindowRequests {
    xcb_window_t window = 0;
    xcb_get_property_cookie_t pid, type, state, netName, name, wmClass, machine;
};

WindowRequests requestWindow(xcb_ewmh_connection_t& ewmh, xcb_window_t window) {
    xcb_connection_t* c = ewmh.connection;
    return {window,
            xcb_ewmh_get_wm_pid(&ewmh, window),
            xcb_ewmh_get_wm_window_type(&ewmh, window),
            xcb_ewmh_get_wm_state(&ewmh, window),
            xcb_ewmh_get_wm_name(&ewmh, window),
            getStringProperty(c, window, XCB_ATOM_WM_NAME),
            getStringProperty(c, window, XCB_ATOM_WM_CLASS),
            getStringProperty(c, window, XCB_ATOM_WM_CLIENT_MACHINE)};
}

// The atom list of an ewmh reply; an error or a missing property gives none.
template <typename Read>
QList<xcb_atom_t> atomsReply(xcb_ewmh_connection_t& ewmh, xcb_get_property_cookie_t cookie,
                             Read read) {
    xcb_ewmh_get_atoms_reply_t atoms;
    xcb_generic_error_t* error = nullptr;
    QList<xcb_atom_t> list;
    if (read(&ewmh, cookie, &atoms, &error)) {
        list = QList<xcb_atom_t>(atoms.atoms, atoms.atoms + atoms.atoms_len);
        xcb_ewmh_get_atoms_reply_wipe(&atoms);
    }
    std::free(error);
    return list;
}

ClientWindow readWindow(xcb_ewmh_connection_t& ewmh, const WindowRequests& requests,
                        const QString& hostName) {
    xcb_connection_t* c = ewmh.connection;
    ClientWindow window;

    uint32_t pid = 0;
    xcb_generic_error_t* error = nullptr;
    if (xcb_ewmh_get_wm_pid_reply(&ewmh, requests.pid, &pid, &error) && pid <= INT32_MAX)
        window.pid = qint32(pid);
    std::free(error);

    const QList<xcb_atom_t> types =
        atomsReply(ewmh, requests.type, &xcb_ewmh_get_wm_window_type_reply);
    const QList<xcb_atom_t> states = atomsReply(ewmh, requests.state, &xcb_ewmh_get_wm_state_reply);
    TypeVerdict verdict = TypeVerdict::Unknown;
    for (qsizetype i = 0; i < types.size() && verdict == TypeVerdict::Unknown; ++i)
        verdict = verdictOf(ewmh, types.at(i));
    window.makesApp =
        verdict != TypeVerdict::DoesNotCount && !states.contains(ewmh._NET_WM_STATE_SKIP_TASKBAR);

    xcb_ewmh_get_utf8_strings_reply_t netName;
    error = nullptr;
    if (xcb_ewmh_get_wm_name_reply(&ewmh, requests.netName, &netName, &error)) {
        window.title = QString::fromUtf8(netName.strings, netName.strings_len);
        xcb_ewmh_get_utf8_strings_reply_wipe(&netName);
    }
    std::free(error);
    const auto name = xcbReplyOrNone(c, requests.name, &xcb_get_property_reply);
    if (window.title.isEmpty())
        window.title = QString::fromLatin1(propertyBytes(name.get()));

    // Two strings, each ending in a NUL: the instance, then the class.
    const auto wmClass = xcbReplyOrNone(c, requests.wmClass, &xcb_get_property_reply);
    const QList<QByteArray> classParts = propertyBytes(wmClass.get()).split('\0');
    window.wmInstance = QString::fromLatin1(classParts.value(0));
    window.wmClass = QString::fromLatin1(classParts.value(1));

    const auto machine = xcbReplyOrNone(c, requests.machine, &xcb_get_property_reply);
    const QString clientMachine =
        QString::fromLatin1(propertyBytes(machine.get())).section(u'\0', 0, 0);
    if (!clientMachine.isEmpty() && clientMachine.compare(hostName, Qt::CaseInsensitive) != 0)
        window.pid = 0;
    return window;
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

// Follows the client list on the connection's own thread and rebuilds the
// snapshot; every member is used on that thread only.
class X11RunningApps::Watcher : public QObject {
public:
    Watcher(Connection& connection, const ProcessReader& reader,
            std::function<void(QList<RunningApp>)> publish)
        : m_connection(connection)
        , m_reader(reader)
        , m_publish(std::move(publish))
        , m_hostName(QSysInfo::machineHostName()) {}

    void start() {
        xcb_connection_t* c = m_connection.connection;
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, m_connection.root(), XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
        m_notifier = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
        // Selecting first means no change can slip between the two.
        readClientList();
        rebuild();
        readEvents();
    }

    void setDesktopEntries(QList<DesktopEntryFields> entries) {
        m_matcher = DesktopEntryMatcher(std::move(entries));
        rebuild();
    }

private:
    void readEvents() {
        bool changed = takeEvents(&xcb_poll_for_event);
        // Replies awaited while reading may have pulled events into xcb's
        // queue, where the socket notifier no longer sees them.
        while (changed) {
            readClientList();
            rebuild();
            changed = takeEvents(&xcb_poll_for_queued_event);
        }
        if (xcb_connection_has_error(m_connection.connection)) {
            m_notifier->setEnabled(false);
            m_windows.clear();
            m_clientOrder.clear();
            m_stackingOrder.clear();
            rebuild();
        }
    }

    // Takes every event there is; whether one changed a client list.
    bool takeEvents(xcb_generic_event_t* (*next)(xcb_connection_t*)) {
        const xcb_ewmh_connection_t& ewmh = m_connection.ewmh;
        bool changed = false;
        while (XcbReply<xcb_generic_event_t> event{next(m_connection.connection)}) {
            if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
                continue;
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            changed |= notify->window == m_connection.root() &&
                       (notify->atom == ewmh._NET_CLIENT_LIST ||
                        notify->atom == ewmh._NET_CLIENT_LIST_STACKING);
        }
        return changed;
    }

    void readClientList() {
        xcb_ewmh_connection_t& ewmh = m_connection.ewmh;
        const int screen = m_connection.screen;
        const auto listCookie = xcb_ewmh_get_client_list(&ewmh, screen);
        const auto stackingCookie = xcb_ewmh_get_client_list_stacking(&ewmh, screen);
        m_clientOrder = windowsReply(ewmh, listCookie, &xcb_ewmh_get_client_list_reply);
        m_stackingOrder =
            windowsReply(ewmh, stackingCookie, &xcb_ewmh_get_client_list_stacking_reply);
        if (m_stackingOrder.isEmpty())
            m_stackingOrder = m_clientOrder;

        QHash<xcb_window_t, ClientWindow> windows;
        QList<WindowRequests> requests;
        for (const xcb_window_t window : std::as_const(m_clientOrder)) {
            if (const auto it = m_windows.constFind(window); it != m_windows.cend())
                windows.insert(window, *it);
            else if (!windows.contains(window))
                requests.append(requestWindow(ewmh, window));
        }
        for (const WindowRequests& request : std::as_const(requests))
            windows.insert(request.window, readWindow(ewmh, request, m_hostName));
        m_windows = std::move(windows);
        // A pid is read once while it owns windows; gone with its last window,
        // so a later process with the same pid is read afresh.
        QHash<qint32, std::optional<ProcessReader::Reading>> processes;
        for (const ClientWindow& window : std::as_const(m_windows)) {
            if (window.pid <= 0 || processes.contains(window.pid))
                continue;
            const auto known = m_processes.constFind(window.pid);
            processes.insert(window.pid,
                             known != m_processes.cend() ? *known : m_reader.read(window.pid));
        }
        m_processes = std::move(processes);
    }

    void rebuild() {
        QList<RunningApp> apps;
        QHash<qint32, qsizetype> indexOfPid;
        QList<bool> matched;
        for (const xcb_window_t id : std::as_const(m_clientOrder)) {
            const ClientWindow window = m_windows.value(id);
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
        m_publish(std::move(apps));
    }

    Connection& m_connection;
    const ProcessReader& m_reader;
    std::function<void(QList<RunningApp>)> m_publish;
    QString m_hostName;
    QSocketNotifier* m_notifier = nullptr;
    DesktopEntryMatcher m_matcher;
    QList<xcb_window_t> m_clientOrder;   // the order windows were first managed
    QList<xcb_window_t> m_stackingOrder; // bottom-most first
    QHash<xcb_window_t, ClientWindow> m_windows;
    QHash<qint32, std::optional<ProcessReader::Reading>> m_processes;
};

X11RunningApps::X11RunningApps(const ProcessReader& reader)
    : m_signaller(reader, ::getuid(), [](qint32 pid, int signal) { return ::kill(pid, signal); }) {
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
    m_watcher = new Watcher(*m_connection, reader, [this](QList<RunningApp> apps) {
        const QMutexLocker locker(&m_mutex);
        m_apps = std::move(apps);
    });
    m_watcher->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(m_watcher, [watcher = m_watcher] { watcher->start(); });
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

void X11RunningApps::setDesktopEntries(QList<DesktopEntryFields> entries) {
    if (!m_connection)
        return;
    QMetaObject::invokeMethod(m_watcher, [watcher = m_watcher, entries = std::move(entries)] {
        watcher->setDesktopEntries(entries);
    });
}

QList<RunningApp> X11RunningApps::runningApps() const {
    const QMutexLocker locker(&m_mutex);
    return m_apps;
}

bool X11RunningApps::activate(const ProcessIdentity& process, quint32 timestamp) {
    const QList<quint32> windows = checkedWindows(process);
    if (windows.isEmpty())
        return false;
    xcb_ewmh_connection_t& ewmh = m_connection->ewmh;
    for (const quint32 window : windows)
        xcb_ewmh_request_restack_window(&ewmh, m_connection->screen, window, XCB_NONE,
                                        XCB_STACK_MODE_ABOVE);
    // Source 2: a pager or launcher acting for the user, which the window
    // manager does not hold to its focus-stealing rules.
    xcb_ewmh_request_change_active_window(&ewmh, m_connection->screen, windows.last(),
                                          XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, timestamp, XCB_NONE);
    xcb_flush(m_connection->connection);
    return true;
}

bool X11RunningApps::closeWindows(const ProcessIdentity& process) {
    const QList<quint32> windows = checkedWindows(process);
    for (const quint32 window : windows)
        xcb_ewmh_request_close_window(&m_connection->ewmh, m_connection->screen, window,
                                      XCB_CURRENT_TIME, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    if (!windows.isEmpty())
        xcb_flush(m_connection->connection);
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
