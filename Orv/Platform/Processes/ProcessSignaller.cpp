// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Processes/ProcessSignaller.h"

#include "Core/Process/ProcessStatus.h"
#include "Platform/ProcessReader.h"

namespace Orv {

// Guards actions on a process that was listed earlier. Both send and windowsToActOn first go
// through isSameOwnProcess, which feeds new readings from m_reader into the shared ProcessStatus
// check. No result is kept between calls, so each action pays for its own check.
ProcessSignaller::ProcessSignaller(const ProcessReader& reader, uint ownUid, Kill kill)
    : m_reader(reader)
    , m_ownUid(ownUid)
    , m_kill(std::move(kill)) {}

bool ProcessSignaller::isSameOwnProcess(const ProcessIdentity& process) const {
    return ProcessStatus::isSameOwnProcess(
        process.pid, process.startTime, m_ownUid,
        [this](qint64 pid) -> std::optional<ProcessStatus> {
            const std::optional<ProcessReader::Reading> reading = m_reader.read(qint32(pid));
            if (!reading)
                return std::nullopt;
            return ProcessStatus{reading->startTime, reading->uid};
        });
}

bool ProcessSignaller::send(const ProcessIdentity& process, int signal) const {
    // The && keeps m_kill from running when the check fails; false therefore means either refused
    // or not delivered.
    return isSameOwnProcess(process) && m_kill(process.pid, signal) == 0;
}

QList<quint32> ProcessSignaller::windowsToActOn(const QList<RunningApp>& apps,
                                                const ProcessIdentity& process) const {
    if (!isSameOwnProcess(process))
        return {};
    for (const RunningApp& app : apps) {
        // Compares start time as well as pid: an entry with pid 500 started at tick 9000 does not
        // match pid 500 started at 12000.
        if (app.identity() == process)
            return app.windows;
    }
    return {};
}

} // namespace Orv
