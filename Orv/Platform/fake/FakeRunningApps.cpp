// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/fake/FakeRunningApps.h"

namespace Orv {

// Answers from a list of applications and routes each operation through the signaller, which is
// given the process reader and the user. Activating and closing log the windows the signaller
// returns, and report false when there are none. Signals that get through reach the function given
// here, which logs them and returns 0, as `kill` does on success.
FakeRunningApps::FakeRunningApps(const ProcessReader& reader, uint ownUid)
    : m_signaller(reader, ownUid, [this](qint32 pid, int signal) {
        m_sentSignals.append({pid, signal});
        return 0;
    }) {}

QList<RunningApp> FakeRunningApps::runningApps() const {
    const QMutexLocker locker(&m_mutex);
    return m_apps;
}

void FakeRunningApps::setRunningApps(QList<RunningApp> apps) {
    const QMutexLocker locker(&m_mutex);
    m_apps = std::move(apps);
}

bool FakeRunningApps::activate(const ProcessIdentity& process, quint32) {
    const QList<quint32> windows = checkedWindows(process);
    if (windows.isEmpty())
        return false;
    // One entry per activation keeps the windows of a call together, whereas `m_closedWindows` is
    // a flat list.
    m_activations.append(windows);
    return true;
}

bool FakeRunningApps::closeWindows(const ProcessIdentity& process) {
    const QList<quint32> windows = checkedWindows(process);
    m_closedWindows.append(windows);
    return !windows.isEmpty();
}

bool FakeRunningApps::sendSignal(const ProcessIdentity& process, int signal) {
    return m_signaller.send(process, signal);
}

QList<quint32> FakeRunningApps::checkedWindows(const ProcessIdentity& process) const {
    // `runningApps` returns a copy and gives up the mutex, so the lock is not held while the
    // signaller works.
    return m_signaller.windowsToActOn(runningApps(), process);
}

} // namespace Orv
