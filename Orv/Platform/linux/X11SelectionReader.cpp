// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/X11SelectionReader.h"

#include "Platform/linux/ClipboardReaderLogging.h"
#include "Platform/linux/XcbReply.h"

#include <QList>
#include <QPromise>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <variant>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace Orv {

namespace {

using Clock = std::chrono::steady_clock;

/// What one finished transfer gave: the property's type, format and bytes.
struct Property {
    xcb_atom_t type = XCB_ATOM_NONE;
    // Bits per item as the X server reports them: 8, 16 or 32. `bytes` counts bytes whatever the
    // format, so three 32-bit atoms are 12 bytes.
    quint8 format = 0;
    QByteArray bytes;
};

/// Why a read gave up; each cause logs its own line.
enum class Failure { Refused, TimedOut, TooSlow, TooLarge, Malformed, Disconnected, Stopped };

} // namespace

// The reader's whole state, shared by the calling thread and one reader thread. Callers put a
// `Request` or an `Offer` in place under `mutex` and write to `wakeFd`; `run` takes them out one
// at a time and does the X traffic for them, so reads never overlap. Answers go back through the
// promises. Events are handled both between jobs (`run`) and in the middle of one
// (`waitForEvent`), so this connection can serve a selection while it is reading one.
struct X11SelectionReader::Worker {
    using TargetsPromise = QPromise<std::optional<QStringList>>;
    using DataPromise = QPromise<std::optional<QByteArray>>;

    struct Request {
        Clipboard::Selection selection;
        // Empty for the TARGETS list.
        QString target;
        // The alternative must agree with `target`: an empty target goes with `TargetsPromise`,
        // any other with `DataPromise`. `serve` takes the targets promise out by type when
        // `target` is empty, and a mismatch would throw there.
        std::variant<TargetsPromise, DataPromise> promise;
    };

    // Set before the reader thread starts and not written afterwards, so it is read without a
    // lock.
    Limits limits;
    xcb_connection_t* connection = nullptr;
    xcb_window_t watchWindow = 0;
    xcb_window_t root = 0;
    quint8 xfixesFirstEvent = 0;
    xcb_atom_t clipboardAtom = XCB_ATOM_NONE;
    xcb_atom_t targetsAtom = XCB_ATOM_NONE;
    xcb_atom_t incrAtom = XCB_ATOM_NONE;
    xcb_atom_t propertyAtom = XCB_ATOM_NONE;
    // An eventfd that ends the reader thread's `poll` when a caller has queued something or wants
    // it to stop. Stays -1 if `connect` fails before creating it.
    int wakeFd = -1;
    std::atomic<qint64> changeCount{0};
    // Whom to tell of a move of the count; called with `changeMutex` held,
    // so a replaced handler is never called after `setChangeHandler`.
    std::mutex changeMutex;
    std::function<void()> changeHandler;
    // Cleared by the reader thread when the connection breaks and read by callers on their own
    // threads, hence atomic. Once false it stays false: nothing reconnects.
    std::atomic<bool> connected{false};

    /// A text to take the CLIPBOARD (and maybe PRIMARY) for.
    struct Offer {
        QByteArray utf8;
        PasteTarget target;
        std::function<void(Clipboard::PasteOfferEnd)> ended;
        QPromise<bool> held;
    };

    /// What this connection serves on one selection while it owns it.
    struct Served {
        // Kept beside `text` because an empty text can be owned too; the text alone would not
        // tell.
        bool owning = false;
        QByteArray text;
    };

    // Guards `queue`, `pendingOffer` and `stopping`. It is not held during X traffic or while
    // `ended` runs, so callers do not wait for a slow selection owner.
    std::mutex mutex;
    std::deque<Request> queue;
    // A single slot, not a queue: only the newest text is worth owning the selection for.
    std::optional<Offer> pendingOffer;
    bool stopping = false;
    std::thread thread;

    // Reader thread only: the texts served while this connection owns the
    // CLIPBOARD or PRIMARY, the window a paste of them goes to, and whom to
    // tell of that window's client's first fetch or of the CLIPBOARD's loss.
    Served clipboardServed;
    Served primaryServed;
    xcb_window_t pasteWindow = XCB_WINDOW_NONE;
    // Taken out with `std::exchange` before it is called, so one offer reports at most one end. It
    // runs on the reader thread.
    std::function<void(Clipboard::PasteOfferEnd)> ended;
    xcb_atom_t utf8StringAtom = XCB_ATOM_NONE;
    xcb_atom_t textPlainUtf8Atom = XCB_ATOM_NONE;

    // Reader thread only: how far the running transfer got, for its log line.
    qsizetype received = 0;

    bool connect(const QByteArray& displayName);
    void run();
    void serve(Request& request);
    static void answerNone(Request& request);
    void wake() const;
    bool stopRequested();
    void handleEvent(const xcb_generic_event_t* event);
    void takeOffer(Offer& offer);
    void serveSelectionRequest(const xcb_selection_request_event_t& request);
    bool isOwnWindow(xcb_window_t window) const;
    bool sameClient(xcb_window_t window, xcb_window_t other) const;
    Served* servedOn(xcb_atom_t selection);

    template <typename Predicate>
    std::variant<XcbReply<xcb_generic_event_t>, Failure> waitForEvent(Predicate matches,
                                                                      Clock::time_point deadline);
    std::variant<Property, Failure> transfer(xcb_atom_t selection, xcb_atom_t target,
                                             Clock::time_point deadline);
    std::variant<Property, Failure> readIncrementally(xcb_window_t window, quint32 sizeHint,
                                                      Clock::time_point deadline);
    std::optional<QStringList> atomNames(const Property& property);
    xcb_atom_t atom(const QByteArray& name) const;
    void logFailure(Failure failure, const QString& target) const;
};

X11SelectionReader::X11SelectionReader(const QByteArray& displayName)
    : X11SelectionReader(displayName, Limits{}) {}

X11SelectionReader::X11SelectionReader(const QByteArray& displayName, Limits limits)
    : m_worker(std::make_unique<Worker>()) {
    m_worker->limits = limits;
    // Without a working connection no thread is started and `connected` stays false; the public
    // methods then answer at once instead of queueing work that nobody would take.
    if (!m_worker->connect(displayName))
        return;
    // Must come before the thread starts: `run` neither watches the X socket nor serves requests
    // while `connected` is false.
    m_worker->connected = true;
    m_worker->thread = std::thread([worker = m_worker.get()] { worker->run(); });
}

// The order matters. The flag is set before the wake, so the woken thread is sure to see it; the
// join comes before the leftovers are answered, so the queue needs no lock any more; and the
// connection and `wakeFd` go last, because the thread uses both until it ends. A read under way
// gives up with `Stopped` rather than running to its deadline.
X11SelectionReader::~X11SelectionReader() {
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->stopping = true;
    }
    m_worker->wake();
    // Not joinable when `connect` failed, as no thread was ever started.
    if (m_worker->thread.joinable())
        m_worker->thread.join();
    // Whatever was still queued (or everything, without a display) answers none.
    for (Worker::Request& request : m_worker->queue)
        Worker::answerNone(request);
    if (m_worker->pendingOffer) {
        m_worker->pendingOffer->held.addResult(false);
        m_worker->pendingOffer->held.finish();
    }
    if (m_worker->connection)
        xcb_disconnect(m_worker->connection);
    if (m_worker->wakeFd >= 0)
        ::close(m_worker->wakeFd);
}

bool X11SelectionReader::isConnected() const {
    return m_worker->connected;
}

qint64 X11SelectionReader::changeCount() const {
    // Relaxed is enough: the number stands for itself and no other data is published with it.
    return m_worker->changeCount.load(std::memory_order_relaxed);
}

// Waits for a handler call in progress to finish, since `handleEvent` calls it with the same mutex
// held. For that reason a handler must not call this method itself: the mutex is not recursive.
// The handler runs on the reader thread.
void X11SelectionReader::setChangeHandler(std::function<void()> changed) {
    std::lock_guard lock(m_worker->changeMutex);
    m_worker->changeHandler = std::move(changed);
}

QFuture<std::optional<QStringList>>
X11SelectionReader::readTargets(Clipboard::Selection selection) {
    Worker::TargetsPromise promise;
    promise.start();
    // Taken before the promise is moved into the queue; afterwards the local promise is empty.
    QFuture<std::optional<QStringList>> future = promise.future();
    if (!m_worker->connected) {
        promise.addResult(std::nullopt);
        promise.finish();
        return future;
    }
    {
        std::lock_guard lock(m_worker->mutex);
        // The empty target is what marks this request as one for the TARGETS list.
        m_worker->queue.push_back({selection, {}, std::move(promise)});
    }
    m_worker->wake();
    return future;
}

QFuture<std::optional<QByteArray>> X11SelectionReader::read(Clipboard::Selection selection,
                                                            const QString& target) {
    Worker::DataPromise promise;
    promise.start();
    QFuture<std::optional<QByteArray>> future = promise.future();
    // An empty target would be taken for a TARGETS request by `serve`, which then expects the
    // other kind of promise, so it is answered none here.
    if (!m_worker->connected || target.isEmpty()) {
        promise.addResult(std::nullopt);
        promise.finish();
        return future;
    }
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->queue.push_back({selection, target, std::move(promise)});
    }
    m_worker->wake();
    return future;
}

// The future tells whether the selection was won; `ended` tells later how the offer finished. An
// offer that is refused, or replaced before the reader thread took it, resolves to false and its
// `ended` is dropped without a call.
QFuture<bool> X11SelectionReader::offerText(const QByteArray& utf8, const PasteTarget& target,
                                            std::function<void(Clipboard::PasteOfferEnd)> ended) {
    QPromise<bool> held;
    held.start();
    QFuture<bool> future = held.future();
    if (!m_worker->connected) {
        held.addResult(false);
        held.finish();
        return future;
    }
    {
        std::lock_guard lock(m_worker->mutex);
        // A newer offer replaces one not taken yet.
        if (m_worker->pendingOffer) {
            m_worker->pendingOffer->held.addResult(false);
            m_worker->pendingOffer->held.finish();
        }
        m_worker->pendingOffer.emplace(
            Worker::Offer{utf8, target, std::move(ended), std::move(held)});
    }
    m_worker->wake();
    return future;
}

// Returns false at the first step that fails. Past the first check `connection` stays set on
// failure, and the destructor closes it. All of this runs on the constructing thread, before the
// reader thread exists.
bool X11SelectionReader::Worker::connect(const QByteArray& displayName) {
    connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
    // `xcb_connect` returns an object even when it fails, and that object must be released too.
    // Setting the pointer to null keeps the destructor from releasing it a second time.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        connection = nullptr;
        return false;
    }
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return false;
    xfixesFirstEvent = xfixes->first_event;
    // XFIXES wants the client to announce its version before it uses other requests of the
    // extension.
    auto version = xcbReplyOrNone(
        connection,
        xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        &xcb_xfixes_query_version_reply);
    if (!version)
        return false;

    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    clipboardAtom = atom("CLIPBOARD");
    targetsAtom = atom("TARGETS");
    incrAtom = atom("INCR");
    propertyAtom = atom("ORV_SELECTION");
    utf8StringAtom = atom("UTF8_STRING");
    textPlainUtf8Atom = atom("text/plain;charset=utf-8");
    // A zero atom is `XCB_ATOM_NONE`, which `atom` returns on failure. Carrying on with one would
    // send requests that name nothing, or match properties that have no type.
    if (!clipboardAtom || !targetsAtom || !incrAtom || !propertyAtom || !utf8StringAtom ||
        !textPlainUtf8Atom)
        return false;

    // Never mapped. It receives the owner-change events, and it is the window that owns CLIPBOARD
    // and PRIMARY while a text is offered.
    watchWindow = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, watchWindow, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Only CLIPBOARD is watched, so a change of the PRIMARY owner does not move `changeCount`.
    xcb_xfixes_select_selection_input(connection, watchWindow, clipboardAtom,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    // A round trip: once the constructor returns, every later change of owner
    // (Orv's own writes on Qt's connection included) is counted.
    if (!xcbReplyOrNone(connection, xcb_get_input_focus(connection), &xcb_get_input_focus_reply))
        return false;
    // Non-blocking because the reader thread also reads it after being woken by the X socket
    // alone, when the counter is zero and a blocking read would hang.
    wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return wakeFd >= 0 && !xcb_connection_has_error(connection);
}

// Creates the atom if the server does not know it yet, so a zero result means that the request
// failed, not that the name is new. Costs a round trip.
xcb_atom_t X11SelectionReader::Worker::atom(const QByteArray& name) const {
    auto reply = xcbReplyOrNone(
        connection,
        xcb_intern_atom(connection, 0, static_cast<quint16>(name.size()), name.constData()),
        &xcb_intern_atom_reply);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Wakes add up in the eventfd's counter and one read clears them all. Nothing is lost by that,
// because `run` looks at the queue again before it sleeps.
void X11SelectionReader::Worker::wake() const {
    if (wakeFd < 0)
        return;
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
}

bool X11SelectionReader::Worker::stopRequested() {
    std::lock_guard lock(mutex);
    return stopping;
}

// Handles the events that can arrive at any time, whatever the reader is doing. Others, such as
// the answers to a running transfer, fall through here and are picked out by the predicate of
// `waitForEvent`.
void X11SelectionReader::Worker::handleEvent(const xcb_generic_event_t* event) {
    // The top bit marks events sent by another client. A SelectionNotify from an owner arrives as
    // 159 (128 + 31) and must compare equal to 31.
    const quint8 type = event->response_type & 0x7f;
    if (type == xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
        changeCount.fetch_add(1, std::memory_order_relaxed);
        std::lock_guard lock(changeMutex);
        if (changeHandler)
            changeHandler();
    } else if (type == XCB_SELECTION_REQUEST) {
        serveSelectionRequest(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
    } else if (type == XCB_SELECTION_CLEAR) {
        const auto* clear = reinterpret_cast<const xcb_selection_clear_event_t*>(event);
        Served* served = servedOn(clear->selection);
        // Losing the selection drops the text at once, so a request that comes later is refused
        // and not answered with an old copy.
        if (clear->owner != watchWindow || !served)
            return;
        *served = {};
        // Only a new copy ends the offer; a new selection in some program
        // takes PRIMARY, and the paste may still come.
        if (clear->selection == clipboardAtom && ended)
            std::exchange(ended, nullptr)(Clipboard::PasteOfferEnd::Replaced);
    }
}

// Resource ids carry their client in the bits outside the mask. With a base of 0x04600000 and a
// mask of 0x001fffff, window 0x04600007 gives 0x04600000 and is ours; 0x03a00007 gives 0x03a00000
// and is not.
bool X11SelectionReader::Worker::isOwnWindow(xcb_window_t window) const {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

// Compares clients, not windows: a program may fetch the selection through a hidden window of its
// own, not the one the paste goes to.
bool X11SelectionReader::Worker::sameClient(xcb_window_t window, xcb_window_t other) const {
    // The server gives every client the same mask and a base of its own.
    const quint32 mask = xcb_get_setup(connection)->resource_id_mask;
    return (window & ~mask) == (other & ~mask);
}

// Null for any selection other than CLIPBOARD and PRIMARY; callers check for it.
X11SelectionReader::Worker::Served* X11SelectionReader::Worker::servedOn(xcb_atom_t selection) {
    if (selection == clipboardAtom)
        return &clipboardServed;
    if (selection == XCB_ATOM_PRIMARY)
        return &primaryServed;
    return nullptr;
}

// Takes the selections for the offer, then asks the server who owns them, and resolves `held` to
// true only if every wanted one was won. Runs between reads, never during one. Requests for the
// text are handled after this returns, so `held` is answered before `ended` can be called.
void X11SelectionReader::Worker::takeOffer(Offer& offer) {
    // Without INCR a text must fit one request, with room for its header.
    const qsizetype maxBytes = qsizetype(xcb_get_maximum_request_length(connection)) * 4 - 64;
    QList<xcb_atom_t> selections{clipboardAtom};
    if (offer.target.readsPrimary())
        selections.append(XCB_ATOM_PRIMARY);
    bool held = offer.utf8.size() <= maxBytes;
    if (held) {
        for (const xcb_atom_t selection : selections)
            xcb_set_selection_owner(connection, watchWindow, selection, XCB_CURRENT_TIME);
        // Setting an owner has no reply of its own, so success shows only by asking back. Each
        // selection is recorded by its own result.
        for (const xcb_atom_t selection : selections) {
            auto owner = xcbReplyOrNone(connection, xcb_get_selection_owner(connection, selection),
                                        &xcb_get_selection_owner_reply);
            const bool owns = owner && owner->owner == watchWindow;
            *servedOn(selection) = owns ? Served{true, offer.utf8} : Served{};
            held = held && owns;
        }
    }
    // When the offer is not held there is no paste to wait for: with no window and no `ended`,
    // later fetches are not reported.
    pasteWindow = held ? xcb_window_t(offer.target.window) : xcb_window_t(XCB_WINDOW_NONE);
    ended = held ? std::move(offer.ended) : nullptr;
    offer.held.addResult(held);
    offer.held.finish();
}

// Answers each request, also those it cannot satisfy: a requestor that hears nothing would wait
// for its own timeout. The data goes into the requestor's property first and the notify follows,
// so the property is there when the notify is read.
void X11SelectionReader::Worker::serveSelectionRequest(
    const xcb_selection_request_event_t& request) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    // Stays none for an unknown target, or a selection that is not served, which tells the
    // requestor it was refused.
    notify.property = XCB_ATOM_NONE;
    // Obsolete clients name no property: the target stands in for it.
    const xcb_atom_t property = request.property ? request.property : request.target;
    const Served* served = servedOn(request.selection);
    bool pasteFetched = false;
    if (served && served->owning && request.owner == watchWindow) {
        if (request.target == targetsAtom) {
            // The list must match the targets answered below; a new text type has to be added in
            // both places.
            const xcb_atom_t targets[] = {targetsAtom, utf8StringAtom, textPlainUtf8Atom};
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                XCB_ATOM_ATOM, 32, std::size(targets), targets);
            notify.property = property;
        } else if (request.target == utf8StringAtom || request.target == textPlainUtf8Atom) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                request.target, 8, static_cast<quint32>(served->text.size()),
                                served->text.constData());
            notify.property = property;
            // Only the paste's own program counts: a clipboard manager
            // fetches every new copy at once, before the paste is made, and
            // the history's own read is no paste either.
            pasteFetched = pasteWindow != XCB_WINDOW_NONE && !isOwnWindow(request.requestor) &&
                           sameClient(request.requestor, pasteWindow);
        }
    }
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(connection);
    // Told once the answer is on its way, so whatever the caller does next
    // (putting the user's copy back, typing on) reaches the program after it.
    if (pasteFetched && ended)
        std::exchange(ended, nullptr)(Clipboard::PasteOfferEnd::Fetched);
}

// Each round handles the waiting events, then takes at most one job, an offer before a read, and
// sleeps only when there was neither. After a job it starts over: waiting for replies can make xcb
// read events into its own queue, and `poll` on the socket would not report those.
void X11SelectionReader::Worker::run() {
    const int xcbFd = xcb_get_file_descriptor(connection);
    while (true) {
        while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(connection)})
            handleEvent(event.get());
        // Tested together with `connected` so that the break is logged once. The loop goes on
        // without the connection, so that requests still queued are answered none.
        if (connected && xcb_connection_has_error(connection)) {
            connected = false;
            qCWarning(lcClipboardReader) << "the X connection of the clipboard reader broke";
        }
        // Moved out under the lock and carried out after it is released, as the X round trips may
        // take long.
        std::optional<Request> request;
        std::optional<Offer> offer;
        {
            std::lock_guard lock(mutex);
            if (stopping)
                return;
            if (pendingOffer) {
                offer.emplace(std::move(*pendingOffer));
                pendingOffer.reset();
            } else if (!queue.empty()) {
                request.emplace(std::move(queue.front()));
                queue.pop_front();
            }
        }
        if (offer) {
            if (connected) {
                takeOffer(*offer);
            } else {
                offer->held.addResult(false);
                offer->held.finish();
            }
            continue;
        }
        if (request) {
            if (connected)
                serve(*request);
            else
                answerNone(*request);
            continue;
        }
        // `poll` skips a negative descriptor. A broken socket would otherwise keep reporting
        // itself ready and the loop would spin.
        pollfd fds[] = {{wakeFd, POLLIN, 0}, {connected ? xcbFd : -1, POLLIN, 0}};
        ::poll(fds, 2, -1);
        quint64 drained = 0;
        [[maybe_unused]] const ssize_t read = ::read(wakeFd, &drained, sizeof drained);
    }
}

// Either kind of promise holds an optional, so none fits both.
void X11SelectionReader::Worker::answerNone(Request& request) {
    std::visit(
        [](auto& promise) {
            promise.addResult(std::nullopt);
            promise.finish();
        },
        request.promise);
}

// Returns the first event that `matches` accepts, having passed it and those before it through
// `handleEvent`. This lets a read of a selection this connection owns itself succeed: the request
// arrives here and is served while waiting. Events already received come before the deadline
// check, so one of them is returned even if time is up.
template <typename Predicate>
std::variant<XcbReply<xcb_generic_event_t>, Failure>
X11SelectionReader::Worker::waitForEvent(Predicate matches, Clock::time_point deadline) {
    const int xcbFd = xcb_get_file_descriptor(connection);
    while (true) {
        while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
            handleEvent(event.get());
            if (matches(event.get()))
                return event;
        }
        if (xcb_connection_has_error(connection))
            return Failure::Disconnected;
        if (stopRequested())
            return Failure::Stopped;
        // Rounded up, so that 0.3 ms left waits 1 ms; rounded down it would be 0 and count as
        // timed out too early.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return Failure::TimedOut;
        pollfd fds[] = {{xcbFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        ::poll(fds, 2, static_cast<int>(left));
        // The wake may have been for a new request and not for a stop. Clearing it here loses
        // nothing: `run` checks the queue when this read is over.
        if (fds[1].revents & POLLIN) {
            quint64 drained = 0;
            [[maybe_unused]] const ssize_t read = ::read(wakeFd, &drained, sizeof drained);
        }
    }
}

// Carries out one read and resolves its promise on every path. A failure of any kind becomes none
// for the caller; its cause goes only to the log.
void X11SelectionReader::Worker::serve(Request& request) {
    // The time starts when the request is taken up, not when it was queued, so waiting behind a
    // slow read does not use it up.
    const Clock::time_point deadline = Clock::now() + limits.timeout;
    const xcb_atom_t selection = request.selection == Clipboard::Selection::Clipboard
                                     ? clipboardAtom
                                     : xcb_atom_t(XCB_ATOM_PRIMARY);
    const bool wantsTargets = request.target.isEmpty();
    // Failures name the target and the selection: "TARGETS from PRIMARY".
    const QString targetName =
        (wantsTargets ? QStringLiteral("TARGETS") : request.target) %
        QLatin1StringView(request.selection == Clipboard::Selection::Clipboard ? " from CLIPBOARD"
                                                                               : " from PRIMARY");
    const xcb_atom_t target = wantsTargets ? targetsAtom : atom(request.target.toUtf8());

    received = 0;
    if (wantsTargets) {
        // Nothing owns the selection: it is empty, which is an answer.
        auto owner = xcbReplyOrNone(connection, xcb_get_selection_owner(connection, selection),
                                    &xcb_get_selection_owner_reply);
        if (owner && owner->owner == XCB_NONE) {
            std::get<TargetsPromise>(request.promise).addResult(QStringList());
            std::get<TargetsPromise>(request.promise).finish();
            return;
        }
    }
    // A zero atom means the name could not be interned; it ends like a target the owner refuses,
    // without a log line.
    std::variant<Property, Failure> result =
        target ? transfer(selection, target, deadline)
               : std::variant<Property, Failure>(Failure::Refused);

    if (auto* failure = std::get_if<Failure>(&result))
        logFailure(*failure, targetName);

    std::visit(
        [&](auto& promise) {
            using Promise = std::decay_t<decltype(promise)>;
            const Property* property = std::get_if<Property>(&result);
            if constexpr (std::is_same_v<Promise, TargetsPromise>) {
                std::optional<QStringList> names;
                if (property) {
                    names = atomNames(*property);
                    if (!names)
                        logFailure(Failure::Malformed, targetName);
                }
                promise.addResult(std::move(names));
            } else {
                // Data is handed out as plain bytes, so 16-bit or 32-bit items are turned down.
                // Clearing the pointer makes the line below answer none.
                if (property && property->format != 8) {
                    logFailure(Failure::Malformed, targetName);
                    property = nullptr;
                }
                promise.addResult(property ? std::optional(property->bytes) : std::nullopt);
            }
            promise.finish();
        },
        request.promise);
}

// Sends all the name requests first and then collects the replies, so a list of 20 atoms costs
// about one round trip and not 20. An empty list of the right type gives an empty list, not none.
std::optional<QStringList> X11SelectionReader::Worker::atomNames(const Property& property) {
    // A list of atoms, in 32-bit items; anything else (or a cut item) is not one.
    if ((property.type != XCB_ATOM_ATOM && property.type != targetsAtom) || property.format != 32 ||
        property.bytes.size() % 4 != 0)
        return std::nullopt;
    const auto* atoms = reinterpret_cast<const xcb_atom_t*>(property.bytes.constData());
    const qsizetype count = property.bytes.size() / 4;
    std::vector<xcb_get_atom_name_cookie_t> cookies;
    cookies.reserve(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        cookies.push_back(xcb_get_atom_name(connection, atoms[i]));
    QStringList names;
    bool complete = true;
    for (const xcb_get_atom_name_cookie_t cookie : cookies) {
        auto reply = xcbReplyOrNone(connection, cookie, &xcb_get_atom_name_reply);
        if (!reply) {
            // Goes on instead of returning, so that the replies still outstanding are collected
            // and do not pile up in xcb.
            complete = false;
            continue;
        }
        names.append(QString::fromUtf8(xcb_get_atom_name_name(reply.get()),
                                       xcb_get_atom_name_name_length(reply.get())));
    }
    if (!complete)
        return std::nullopt;
    return names;
}

// Asks the owner to convert the selection into a property of a fresh window, waits for its notify
// and reads the property: in one piece, or through `readIncrementally` if its type is INCR. Once
// the window exists each return goes through `finish`, which destroys it.
std::variant<Property, Failure> X11SelectionReader::Worker::transfer(xcb_atom_t selection,
                                                                     xcb_atom_t target,
                                                                     Clock::time_point deadline) {
    // A window of its own for each read: a late answer to a read that gave
    // up goes to a window that is gone and never mixes with the next read.
    const xcb_window_t window = xcb_generate_id(connection);
    // Chosen when the window is created, before the owner is asked, so that no property event of
    // an incremental transfer can be missed.
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_convert_selection(connection, window, selection, target, propertyAtom, XCB_CURRENT_TIME);
    xcb_flush(connection);

    // Destroying the window also frees a property left on it, for instance one refused for its
    // size.
    const auto finish = [&](std::variant<Property, Failure> result) {
        xcb_destroy_window(connection, window);
        xcb_flush(connection);
        return result;
    };

    auto notified = waitForEvent(
        [&](const xcb_generic_event_t* event) {
            if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                return false;
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            return notify->requestor == window;
        },
        deadline);
    if (auto* failure = std::get_if<Failure>(&notified))
        return finish(*failure);
    const auto* notify =
        reinterpret_cast<const xcb_selection_notify_event_t*>(std::get<0>(notified).get());
    // This is how an owner refuses a target, and how the server answers when nobody owns the
    // selection.
    if (notify->property == XCB_ATOM_NONE)
        return finish(Failure::Refused);

    // The size first, so that a property past the limit is never fetched.
    auto header = xcbReplyOrNone(
        connection,
        xcb_get_property(connection, 0, window, propertyAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
        &xcb_get_property_reply);
    // The notify promised a property but there is none.
    if (!header || header->type == XCB_ATOM_NONE)
        return finish(Failure::Malformed);
    if (header->type == incrAtom) {
        // Read without deleting: the deletion is the signal to start sending, and
        // `readIncrementally` gives it. If the hint cannot be read it stays 0, and the limit is
        // then enforced piece by piece.
        auto hint = xcbReplyOrNone(
            connection, xcb_get_property(connection, 0, window, propertyAtom, incrAtom, 0, 1),
            &xcb_get_property_reply);
        quint32 sizeHint = 0;
        if (hint && hint->format == 32 && xcb_get_property_value_length(hint.get()) >= 4)
            sizeHint = *static_cast<const quint32*>(xcb_get_property_value(hint.get()));
        return finish(readIncrementally(window, sizeHint, deadline));
    }
    const qsizetype size = header->bytes_after;
    received = size;
    if (size > limits.maxBytes)
        return finish(Failure::TooLarge);
    // Lengths are asked for in units of four bytes, rounded up: 10 bytes need (10 + 3) / 4 = 3
    // units. Bytes left over mean that the property grew after its size was read, so the copy
    // would be cut.
    auto whole = xcbReplyOrNone(connection,
                                xcb_get_property(connection, 1, window, propertyAtom,
                                                 XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                 static_cast<quint32>((size + 3) / 4)),
                                &xcb_get_property_reply);
    if (!whole || whole->bytes_after != 0)
        return finish(Failure::Malformed);
    Property property{whole->type, whole->format,
                      QByteArray(static_cast<const char*>(xcb_get_property_value(whole.get())),
                                 xcb_get_property_value_length(whole.get()))};
    return finish(std::move(property));
}

// Repeats one exchange until an empty piece ends it: wait for a new value, check its size, then
// fetch and delete it, which asks the owner for more. Two limits apply: `timeout` for the silence
// before each piece and `wholeTransfer` for all of them together, so an owner that trickles data
// cannot hold up the queue for ever.
std::variant<Property, Failure>
X11SelectionReader::Worker::readIncrementally(xcb_window_t window, quint32 sizeHint,
                                              Clock::time_point deadline) {
    const Clock::time_point wholeDeadline = Clock::now() + limits.wholeTransfer;
    // The hint is a lower bound of the whole size: past the limit already, stop.
    if (sizeHint > static_cast<quint64>(limits.maxBytes)) {
        received = sizeHint;
        return Failure::TooLarge;
    }
    Property property;
    // Deleting the INCR property asks the owner for the first piece.
    xcb_delete_property(connection, window, propertyAtom);
    xcb_flush(connection);
    while (true) {
        // A fast owner always has the next piece waiting: the whole
        // transfer's limit is checked here, not only while waiting.
        if (Clock::now() >= wholeDeadline)
            return Failure::TooSlow;
        auto changed = waitForEvent(
            [&](const xcb_generic_event_t* event) {
                if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                // Our own deletions raise events for the same window and atom; the state tells
                // them from a new piece.
                return notify->window == window && notify->atom == propertyAtom &&
                       notify->state == XCB_PROPERTY_NEW_VALUE;
            },
            deadline);
        if (auto* failure = std::get_if<Failure>(&changed))
            return *failure;
        auto header = xcbReplyOrNone(
            connection,
            xcb_get_property(connection, 0, window, propertyAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
            &xcb_get_property_reply);
        if (!header)
            return Failure::Malformed;
        const qsizetype pieceSize = header->bytes_after;
        // Checked before the piece is fetched. With a limit of 100 bytes and 90 held, a piece of
        // 20 makes 110 and stops the read; `received` then holds the 110 for the log line.
        if (property.bytes.size() + pieceSize > limits.maxBytes) {
            received = property.bytes.size() + pieceSize;
            return Failure::TooLarge;
        }
        // Deleting the piece asks for the next one.
        auto piece = xcbReplyOrNone(connection,
                                    xcb_get_property(connection, 1, window, propertyAtom,
                                                     XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                     static_cast<quint32>((pieceSize + 3) / 4)),
                                    &xcb_get_property_reply);
        xcb_flush(connection);
        if (!piece || piece->bytes_after != 0)
            return Failure::Malformed;
        const int length = xcb_get_property_value_length(piece.get());
        if (length == 0)
            return property;
        // The first piece sets type and format for the whole; mixing later ones in would give
        // bytes that neither describes.
        if (property.bytes.isEmpty()) {
            property.type = piece->type;
            property.format = piece->format;
        } else if (piece->type != property.type || piece->format != property.format) {
            return Failure::Malformed;
        }
        property.bytes.append(static_cast<const char*>(xcb_get_property_value(piece.get())),
                              length);
        received = property.bytes.size();
        // Each piece gives the owner the silence limit anew.
        deadline = std::min(Clock::now() + limits.timeout, wholeDeadline);
    }
}

// `received` means what the failure made of it: bytes collected so far, or for `TooLarge` the size
// that broke the limit, which may be only the owner's hint.
void X11SelectionReader::Worker::logFailure(Failure failure, const QString& target) const {
    switch (failure) {
    case Failure::Refused:
    case Failure::Stopped:
        // The owner has no such target, or Orv is quitting: nothing went wrong.
        return;
    case Failure::TimedOut:
        qCWarning(lcClipboardReader).nospace().noquote()
            << "clipboard read of " << target << " gave up after " << limits.timeout.count()
            << " ms, " << received << " bytes received";
        return;
    case Failure::TooSlow:
        qCWarning(lcClipboardReader).nospace().noquote()
            << "clipboard read of " << target << " gave up after " << limits.wholeTransfer.count()
            << " ms in all, " << received << " bytes received";
        return;
    case Failure::TooLarge:
        qCWarning(lcClipboardReader).nospace().noquote()
            << "clipboard read of " << target << " refused: " << received
            << " bytes is over the limit of " << limits.maxBytes;
        return;
    case Failure::Malformed:
        qCWarning(lcClipboardReader).nospace().noquote()
            << "clipboard read of " << target
            << " dropped: the owner answered a malformed property, " << received << " bytes";
        return;
    case Failure::Disconnected:
        qCWarning(lcClipboardReader).nospace().noquote()
            << "clipboard read of " << target << " failed: the X connection broke";
        return;
    }
}

} // namespace Orv
