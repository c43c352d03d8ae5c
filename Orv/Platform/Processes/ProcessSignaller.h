// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ProcessIdentity.h"
#include "Platform/RunningApp.h"

#include <QList>

#include <functional>

namespace Orv {

class ProcessReader;

/// The one gate every action on another process goes through. A pid is
/// acted on only when, read again just before, it still holds the process
/// that was listed (same start time), that process is the user's own and the
/// pid is above 1: a pid kept in a result row for a while may have been
/// reused by another program, and kill() treats 0, -1 and negative pids as
/// whole groups of processes.
///
/// Plain object; any thread, as long as the reader and the kill function
/// may be called there.
class ProcessSignaller {
public:
    /// Delivers `signal` to `pid` as kill(2) does: 0 on success.
    using Kill = std::function<int(qint32 pid, int signal)>;

    /// Checks processes with `reader` (which must outlive this object)
    /// against the user `ownUid`, and signals them with `kill`.
    ProcessSignaller(const ProcessReader& reader, uint ownUid, Kill kill);

    /// Whether `process` still runs as the same process, belongs to the user
    /// and has a pid above 1: `ProcessStatus::isSameOwnProcess` over the
    /// reader, the check the agents' process reaper makes too.
    bool isSameOwnProcess(const ProcessIdentity& process) const;

    /// Sends `signal` to `process` when `isSameOwnProcess` holds. Returns
    /// whether the signal was delivered.
    bool send(const ProcessIdentity& process, int signal) const;

    /// The windows `apps` lists for `process`, bottom-most first, when
    /// `isSameOwnProcess` holds; none otherwise, or when it is not listed.
    QList<quint32> windowsToActOn(const QList<RunningApp>& apps,
                                  const ProcessIdentity& process) const;

private:
    const ProcessReader& m_reader;
    uint m_ownUid = 0;
    Kill m_kill;
};

} // namespace Orv
