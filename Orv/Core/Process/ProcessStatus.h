// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace Orv {

/// What the proc file system says of a process now: when it started and
/// whose it is. A pid and its start time name one process, where a pid
/// alone may be another program's after an exit. Plain value; any thread.
struct ProcessStatus {
    /// When the process started, in clock ticks after boot (field 22 of
    /// <pid>/stat).
    quint64 startTime = 0;
    /// The real user id it runs as (the first id of "Uid:" in <pid>/status).
    uint uid = 0;

    friend bool operator==(const ProcessStatus&, const ProcessStatus&) = default;

    /// The process `pid` below `root` ("/proc" unless a test gives a folder
    /// of its own); none when there is none or it cannot be read.
    static std::optional<ProcessStatus> read(qint64 pid,
                                             const QString& root = QStringLiteral("/proc"));
};

} // namespace Orv
