// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/ProcProcessReader.h"

#include "Core/Process/ProcessStatus.h"

#include <QFileInfo>

namespace Orv {

// Describes a process by joining what ProcessStatus reads with the target of its exe link, both
// below `m_root`.
ProcProcessReader::ProcProcessReader(QString root)
    : m_root(std::move(root)) {}

std::optional<ProcessReader::Reading> ProcProcessReader::read(qint32 pid) const {
    const std::optional<ProcessStatus> status = ProcessStatus::read(pid, m_root);
    if (!status)
        return std::nullopt;
    // An exe link that cannot be read gives an empty target, not a failed reading.
    return Reading{status->startTime, status->uid,
                   QFileInfo(m_root + u'/' + QString::number(pid) + u"/exe").symLinkTarget()};
}

} // namespace Orv
