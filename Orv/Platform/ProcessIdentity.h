// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace Orv {

/// One process as it was seen: its pid and the moment it started. A pid alone
/// names whatever process holds it now, which after an exit may be another
/// program; the pair names the process that was listed. Plain value; any
/// thread.
struct ProcessIdentity {
    /// The process id.
    qint32 pid = 0;
    /// When the process started, in clock ticks after boot (field 22 of
    /// /proc/<pid>/stat).
    quint64 startTime = 0;

    /// Same pid and same start time.
    friend bool operator==(const ProcessIdentity&, const ProcessIdentity&) = default;
};

} // namespace Orv
