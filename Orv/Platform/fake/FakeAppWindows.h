// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/AppWindows.h"
#include "Platform/Processes/ProcessSignaller.h"

#include <QMutex>

#include <chrono>

namespace Orv {

class Clock;
class ProcessReader;

/// On-screen windows held in memory, for tests. The operations go through
/// the same re-check as the real ones, over the readings of the given
/// reader; a frame request answers as scripted and is recorded, a raise is
/// recorded. The reads may be called from any thread; the rest is main
/// thread only.
class FakeAppWindows final : public AppWindows {
    Q_OBJECT
public:
    /// How a window answers a frame request.
    enum class FrameResponse {
        Succeeds,    ///< takes the frame
        RefusesSize, ///< moves, keeps its size
        Fails,       ///< stays as it is
    };
    /// One frame request that passed the re-check.
    struct FrameRequest {
        quint32 window = 0;
        QRectF frame;
        bool withSize = false;
        friend bool operator==(const FrameRequest&, const FrameRequest&) = default;
    };
    /// One raise that passed the re-check.
    struct Raise {
        quint32 window = 0;
        quint32 timestamp = 0;
        friend bool operator==(const Raise&, const Raise&) = default;
    };

    /// Re-checks processes with `reader` (which must outlive this object)
    /// against the user `ownUid`.
    FakeAppWindows(const ProcessReader& reader, uint ownUid);

    QList<AppWindow> windows() const override;
    std::optional<RunningApp> frontmostApp() const override;
    std::optional<AppWindow> focusedWindow(const ProcessIdentity& process) const override;
    std::optional<quint32> activeWindow() const override;
    QCoro::Task<FrameOutcome> setFrame(quint32 window, ProcessIdentity process, QRectF frame,
                                       bool withSize) override;
    bool raise(quint32 window, const ProcessIdentity& process, quint32 timestamp) override;

    /// Replaces the windows, front to back, and emits `windowsChanged`.
    void setWindows(QList<AppWindow> windows);
    /// Sets the frontmost application; emits `applicationActivated` for one.
    void setFrontmostApp(std::optional<RunningApp> app);
    /// Sets the window the window manager made active (0 for none); emits
    /// `activeWindowChanged` when that changes it.
    void setActiveWindow(quint32 window);
    /// How every later frame request answers.
    void setFrameResponse(FrameResponse response) { m_response = response; }
    /// Makes every later frame request take `delay` on `clock` (which must
    /// outlive this object) between being recorded and being carried out and
    /// answered, as a window manager takes its time; none: at once.
    void setFrameDelay(Clock* clock, std::chrono::milliseconds delay) {
        m_delayClock = clock;
        m_frameDelay = delay;
    }

    /// The frame requests made, oldest first.
    const QList<FrameRequest>& frameRequests() const { return m_frameRequests; }
    /// The raises made, oldest first.
    const QList<Raise>& raises() const { return m_raises; }
    /// How often `windows` was read, from any thread.
    int windowListReads() const {
        const QMutexLocker locker(&m_mutex);
        return m_windowListReads;
    }

private:
    // The listed window `window` of `process`, when the process passes the re-check.
    std::optional<AppWindow> checkedWindow(quint32 window, const ProcessIdentity& process) const;

    mutable QMutex m_mutex;
    QList<AppWindow> m_windows;
    std::optional<RunningApp> m_frontmost;
    quint32 m_activeWindow = 0;
    ProcessSignaller m_signaller;
    FrameResponse m_response = FrameResponse::Succeeds;
    Clock* m_delayClock = nullptr;
    std::chrono::milliseconds m_frameDelay{0};
    QList<FrameRequest> m_frameRequests;
    QList<Raise> m_raises;
    mutable int m_windowListReads = 0;
};

} // namespace Orv
