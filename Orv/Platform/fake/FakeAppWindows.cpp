// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/fake/FakeAppWindows.h"

#include "Core/Async/Async.h"

#include <utility>

namespace Orv {

// Answers window queries and requests from a list held in memory, which the setters replace.
// `setFrame` and `raise` first go through `checkedWindow`, and a request it turns down is neither
// recorded nor signalled. `m_mutex` guards the list, the frontmost application and the active
// window; signals are emitted after it is released, because a directly connected slot that reads
// back would otherwise deadlock on it.
FakeAppWindows::FakeAppWindows(const ProcessReader& reader, uint ownUid)
    : m_signaller(reader, ownUid, [](qint32, int) { return -1; }) {}

QList<AppWindow> FakeAppWindows::windows() const {
    const QMutexLocker locker(&m_mutex);
    ++m_windowListReads;
    return m_windows;
}

std::optional<RunningApp> FakeAppWindows::frontmostApp() const {
    const QMutexLocker locker(&m_mutex);
    return m_frontmost;
}

std::optional<AppWindow> FakeAppWindows::focusedWindow(const ProcessIdentity& process) const {
    const QMutexLocker locker(&m_mutex);
    std::optional<AppWindow> topmost;
    for (const AppWindow& window : m_windows) {
        if (window.pid != process.pid)
            continue;
        // The active window wins over list order: with windows 5 and 7 of one process, active 7
        // gives 7, while active 0 gives 5, the first listed.
        if (window.id == m_activeWindow)
            return window;
        if (!topmost)
            topmost = window;
    }
    return topmost;
}

QCoro::Task<FrameOutcome> FakeAppWindows::setFrame(quint32 window, ProcessIdentity process,
                                                   QRectF frame, bool withSize) {
    if (!checkedWindow(window, process))
        co_return FrameOutcome{};
    m_frameRequests.append({window, frame, withSize});
    // The request is already recorded here, so a test can see it while it is pending. `m_response`
    // is read only after the wait.
    if (m_delayClock)
        co_await sleep(*m_delayClock, m_frameDelay);
    if (m_response == FrameResponse::Fails)
        co_return FrameOutcome{false, !withSize};
    {
        const QMutexLocker locker(&m_mutex);
        // Looks the window up again by id, since `setWindows` may have replaced the list during
        // the wait.
        for (AppWindow& listed : m_windows) {
            if (listed.id != window)
                continue;
            listed.frame.moveTo(frame.topLeft());
            // With `RefusesSize`, a 100×50 window asked to become 300×200 at (10, 20) moves there,
            // stays 100×50 and answers `{true, false}`.
            if (withSize && m_response == FrameResponse::Succeeds)
                listed.frame.setSize(frame.size());
        }
    }
    Q_EMIT windowsChanged();
    co_return FrameOutcome{true, !withSize || m_response == FrameResponse::Succeeds};
}

bool FakeAppWindows::raise(quint32 window, const ProcessIdentity& process, quint32 timestamp) {
    if (!checkedWindow(window, process))
        return false;
    m_raises.append({window, timestamp});
    // Leaves the active window and frontmost application unchanged; a test sets those itself.
    Q_EMIT activationRequested();
    return true;
}

void FakeAppWindows::setWindows(QList<AppWindow> windows) {
    {
        const QMutexLocker locker(&m_mutex);
        m_windows = std::move(windows);
    }
    Q_EMIT windowsChanged();
}

void FakeAppWindows::setFrontmostApp(std::optional<RunningApp> app) {
    {
        const QMutexLocker locker(&m_mutex);
        m_frontmost = app;
    }
    if (app)
        Q_EMIT applicationActivated(app->pid);
}

void FakeAppWindows::setActiveWindow(quint32 window) {
    {
        const QMutexLocker locker(&m_mutex);
        // `exchange` yields the previous id, so setting the same window twice signals once.
        if (std::exchange(m_activeWindow, window) == window)
            return;
    }
    Q_EMIT activeWindowChanged();
}

std::optional<quint32> FakeAppWindows::activeWindow() const {
    const QMutexLocker locker(&m_mutex);
    return m_activeWindow == 0 ? std::nullopt : std::optional(m_activeWindow);
}

std::optional<AppWindow> FakeAppWindows::checkedWindow(quint32 window,
                                                       const ProcessIdentity& process) const {
    if (!m_signaller.isSameOwnProcess(process))
        return std::nullopt;
    const QMutexLocker locker(&m_mutex);
    for (const AppWindow& listed : m_windows) {
        if (listed.id == window && listed.pid == process.pid)
            return listed;
    }
    return std::nullopt;
}

} // namespace Orv
