// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/ErrorTail.h"

namespace Orv {

void ErrorTail::append(QByteArrayView chunk) {
    if (chunk.size() >= limit) {
        m_bytes = chunk.last(limit).toByteArray();
        return;
    }
    m_bytes.append(chunk);
    if (m_bytes.size() > limit)
        m_bytes.remove(0, m_bytes.size() - limit);
}

QString ErrorTail::text() const {
    // Start at a whole character: the tail may have been cut inside one.
    qsizetype start = 0;
    while (start < m_bytes.size() && (static_cast<uchar>(m_bytes[start]) & 0xC0) == 0x80)
        ++start;
    return QString::fromUtf8(QByteArrayView(m_bytes).sliced(start)).trimmed();
}

} // namespace Orv
