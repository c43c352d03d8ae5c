// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace Orv {

/// Reads what the system knows of a running process now. Any thread: a
/// reader keeps no state between reads.
class ProcessReader {
public:
    /// What one read found.
    struct Reading {
        /// When the process started, in clock ticks after boot.
        quint64 startTime = 0;
        /// The real user id the process runs as.
        uint uid = 0;
        /// The program it runs, as an absolute path; empty when it cannot be
        /// read (another user's process).
        QString executable;
    };

    virtual ~ProcessReader() = default;

    /// The process with `pid` now; nullopt when there is none or it cannot
    /// be read.
    virtual std::optional<Reading> read(qint32 pid) const = 0;
};

} // namespace Orv
