// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ProcessReader.h"

namespace Orv {

/// Reads processes from the proc file system: the start time from
/// <pid>/stat, the real user id from <pid>/status and the program from the
/// <pid>/exe link. Any thread.
class ProcProcessReader final : public ProcessReader {
public:
    /// Reads below `root`, "/proc" unless a test gives a folder of its own.
    explicit ProcProcessReader(QString root = QStringLiteral("/proc"));

    std::optional<Reading> read(qint32 pid) const override;

private:
    QString m_root;
};

} // namespace Orv
