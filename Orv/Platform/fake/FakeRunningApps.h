// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Processes/ProcessSignaller.h"
#include "Platform/RunningApps.h"

#include <QMutex>

namespace Orv {

class ProcessReader;

/// Running applications held in memory, for tests. The operations go
/// through the same re-check as the real ones, over the readings of the
/// given reader, and record what they would have done instead of doing it.
/// `runningApps` may be read from any thread; the rest is main thread only.
class FakeRunningApps final : public RunningApps {
public:
    /// One signal the fake delivered.
    struct SentSignal {
        qint32 pid = 0;
        int signal = 0;
        friend bool operator==(const SentSignal&, const SentSignal&) = default;
    };

    /// Re-checks processes with `reader` (which must outlive this object)
    /// against the user `ownUid`.
    FakeRunningApps(const ProcessReader& reader, uint ownUid);

    QList<RunningApp> runningApps() const override;
    bool activate(const ProcessIdentity& process, quint32 timestamp) override;
    bool closeWindows(const ProcessIdentity& process) override;
    bool sendSignal(const ProcessIdentity& process, int signal) override;

    /// Replaces the list `runningApps` answers.
    void setRunningApps(QList<RunningApp> apps);

    /// The windows each activation raised, bottom-most first, oldest first.
    const QList<QList<quint32>>& activations() const { return m_activations; }
    /// The windows asked to close, oldest first.
    const QList<quint32>& closedWindows() const { return m_closedWindows; }
    /// The signals delivered, oldest first.
    const QList<SentSignal>& sentSignals() const { return m_sentSignals; }

private:
    // The listed windows of `process` when it passes the re-check.
    QList<quint32> checkedWindows(const ProcessIdentity& process) const;

    mutable QMutex m_mutex;
    QList<RunningApp> m_apps;
    ProcessSignaller m_signaller;
    QList<QList<quint32>> m_activations;
    QList<quint32> m_closedWindows;
    QList<SentSignal> m_sentSignals;
};

} // namespace Orv
