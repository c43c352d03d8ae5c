// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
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

    /// How the process `pid` is read now: `read`, or a stand-in of a test.
    using Reader = std::function<std::optional<ProcessStatus>(qint64 pid)>;

    /// The gate before a signal to another process: whether `pid` is above
    /// 1 and, read by `readNow` just now, still holds the process that
    /// started at `startTime`, run by the user `ownUid`. A pid kept for a
    /// while may have been reused by another program, and kill() treats 0,
    /// -1 and negative pids as whole groups of processes. Nothing is read for
    /// a pid of 1 or less.
    static bool isSameOwnProcess(qint64 pid, quint64 startTime, uint ownUid, const Reader& readNow);
};

} // namespace Orv
