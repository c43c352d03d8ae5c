// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/AppScanCollector.h"

#include <QMutexLocker>

namespace Orv {

// Appending and stopping take the same mutex, so an entry is either in the list `stop` returns or
// dropped.
void AppScanCollector::append(AppEntry entry) {
    const QMutexLocker lock(&m_mutex);
    if (!m_stopped.load())
        m_entries.append(std::move(entry));
}

QList<AppEntry> AppScanCollector::stop() {
    const QMutexLocker lock(&m_mutex);
    m_stopped.store(true);
    return m_entries;
}

} // namespace Orv
