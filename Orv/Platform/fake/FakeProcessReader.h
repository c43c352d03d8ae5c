// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ProcessReader.h"

#include <QHash>
#include <QMutex>

namespace Orv {

/// Process readings held in memory, for tests: a pid reads as what was last
/// set for it, or as no process. Any thread.
class FakeProcessReader final : public ProcessReader {
public:
    std::optional<Reading> read(qint32 pid) const override;

    /// Makes `pid` read as `reading`.
    void set(qint32 pid, const Reading& reading);
    /// Makes `pid` read as no process.
    void remove(qint32 pid);

private:
    mutable QMutex m_mutex;
    QHash<qint32, Reading> m_readings;
};

} // namespace Orv
