// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/LineCutter.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Orv {

void LineCutter::append(QByteArrayView chunk) {
    if (m_dropping) {
        const qsizetype feed = chunk.indexOf('\n');
        if (feed < 0)
            return;
        m_dropping = false;
        chunk = chunk.sliced(feed + 1);
    }
    if (chunk.isEmpty())
        return;
    // Drop consumed lines once they are at least half of the buffer: the copy
    // then costs no more than the bytes consumed since the last one.
    if (m_start > 0 && m_start >= m_buffer.size() - m_start) {
        m_buffer.remove(0, m_start);
        m_searched -= m_start;
        m_start = 0;
    }
    // Grow by doubling, so a long line costs amortised constant work per byte.
    const qsizetype needed = m_buffer.size() + chunk.size();
    if (needed > m_buffer.capacity())
        m_buffer.reserve(std::max(needed, 2 * m_buffer.capacity()));
    m_buffer.append(chunk.data(), chunk.size());
}

std::optional<QByteArrayView> LineCutter::nextLine() {
    const char* data = m_buffer.constData();
    const qsizetype size = m_buffer.size();
    for (;;) {
        if (m_searched < m_start)
            m_searched = m_start;
        const void* found =
            m_searched < size ? std::memchr(data + m_searched, '\n', size - m_searched) : nullptr;
        if (!found) {
            m_searched = size;
            if (size - m_start > m_maxLineLength)
                dropLongLine();
            return std::nullopt;
        }
        const qsizetype end = static_cast<const char*>(found) - data;
        const qsizetype start = std::exchange(m_start, end + 1);
        m_searched = m_start;
        if (end - start <= m_maxLineLength)
            return QByteArrayView(data + start, end - start);
        m_overflowed = true;
    }
}

void LineCutter::dropLongLine() {
    m_overflowed = true;
    m_dropping = true;
    m_buffer.clear();
    m_start = 0;
    m_searched = 0;
}

QByteArray LineCutter::takeRest() {
    QByteArray rest = m_buffer.mid(m_start);
    m_buffer.clear();
    m_start = 0;
    m_searched = 0;
    m_dropping = false;
    return rest;
}

} // namespace Orv
