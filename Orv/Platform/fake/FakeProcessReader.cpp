// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/fake/FakeProcessReader.h"

namespace Orv {

// Looks up readings in a hash that tests fill, with each access under one mutex. `read` returns a
// copy, which stays valid after the entry is replaced or removed.
std::optional<ProcessReader::Reading> FakeProcessReader::read(qint32 pid) const {
    const QMutexLocker locker(&m_mutex);
    const auto it = m_readings.constFind(pid);
    return it == m_readings.cend() ? std::nullopt : std::optional(*it);
}

void FakeProcessReader::set(qint32 pid, const Reading& reading) {
    const QMutexLocker locker(&m_mutex);
    m_readings.insert(pid, reading);
}

void FakeProcessReader::remove(qint32 pid) {
    const QMutexLocker locker(&m_mutex);
    m_readings.remove(pid);
}

} // namespace Orv
