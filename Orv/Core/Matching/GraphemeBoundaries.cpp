// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Matching/GraphemeBoundaries.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace Orv {

namespace {

// Below U+0300 no character extends or joins its neighbour, except CR in
// CR LF; this covers ASCII and most Latin text after diacritic folding.
bool isOneUnitPerCharacter(QStringView text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x300 && c != u'\r'; });
}

} // namespace

GraphemeBoundaries::GraphemeBoundaries(QStringView text) {
    if (isOneUnitPerCharacter(text)) {
        m_count = text.size();
        return;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    m_offsets.append(0);
    while (finder.toNextBoundary() != -1)
        m_offsets.append(finder.position());
    m_count = m_offsets.size() - 1;
}

bool GraphemeBoundaries::isBoundary(qsizetype offset) const {
    if (m_offsets.isEmpty())
        return offset >= 0 && offset <= m_count;
    return std::binary_search(m_offsets.cbegin(), m_offsets.cend(), offset);
}

void GraphemeBoundaries::append(qsizetype length) {
    if (m_offsets.isEmpty() && length == 1) {
        ++m_count;
        return;
    }
    if (m_offsets.isEmpty()) {
        m_offsets.reserve(m_count + 2);
        for (qsizetype offset = 0; offset <= m_count; ++offset)
            m_offsets.append(offset);
    }
    m_offsets.append(m_offsets.last() + length);
    ++m_count;
}

} // namespace Orv
