// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Search/TextGrams.h"

#include <algorithm>
#include <bit>
#include <memory>

namespace Orv {

namespace {

// Builds and queries a compact index that can rule a needle out of a long text without reading it.
// The constructor hashes the runs of one, two and three units, marks their keys in a bit table and
// writes them out in ascending order. mayContain hashes the needle's runs with the same runKey and
// looks them up through holds.
constexpr int keyBits = 24;
constexpr quint32 keyCount = quint32(1) << keyBits;

// The hash of the run of `length` units starting with `a` (the units past
// the run are 0). Runs of different lengths hash apart.
quint32 runKey(char16_t a, char16_t b, char16_t c, quint32 length) {
    quint32 hash = quint32(a) * 0x9E3779B1u;
    hash ^= (quint32(b) + 0x7F4A7C15u) * 0x85EBCA77u;
    hash ^= (quint32(c) + 0x165667B1u) * 0xC2B2AE3Du;
    hash ^= length * 0x27D4EB2Fu;
    hash ^= hash >> 15;
    hash *= 0x2C1B3C6Du;
    hash ^= hash >> 13;
    // Keeps the top 24 bits, so a key is below keyCount and stays inside the bit table.
    return hash >> (32 - keyBits);
}

} // namespace

TextGrams::TextGrams(QStringView text) {
    // A bit per possible key; the keys are read back in order.
    const auto seen = std::make_unique<quint64[]>(keyCount / 64);
    // Key 130 sets bit 2 of word 2. A repeated run sets the same bit again, so duplicates vanish.
    const auto mark = [&seen](quint32 key) { seen[key / 64] |= quint64(1) << (key % 64); };
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t a = units[i];
        mark(runKey(a, 0, 0, 1));
        if (i + 1 < size) {
            const char16_t b = units[i + 1];
            mark(runKey(a, b, 0, 2));
            if (i + 2 < size)
                mark(runKey(a, b, units[i + 2], 3));
        }
    }
    for (quint32 word = 0; word < keyCount / 64; ++word) {
        // Each step clears the lowest set bit, so keys come out ascending, as the binary search in
        // holds needs.
        for (quint64 bits = seen[word]; bits != 0; bits &= bits - 1)
            m_keys.push_back(word * 64 + quint32(std::countr_zero(bits)));
    }
    m_keys.shrink_to_fit();
}

bool TextGrams::holds(quint32 key) const {
    return std::binary_search(m_keys.begin(), m_keys.end(), key);
}

bool TextGrams::mayContain(QStringView needle) const {
    const char16_t* units = needle.utf16();
    switch (needle.size()) {
    case 0:
        return true;
    case 1:
        return holds(runKey(units[0], 0, 0, 1));
    case 2:
        return holds(runKey(units[0], units[1], 0, 2));
    default:
        // "clip" asks for "cli" and "lip". Both can occur apart in a text, so true still calls for
        // a real search.
        for (qsizetype i = 0; i + 2 < needle.size(); ++i) {
            if (!holds(runKey(units[i], units[i + 1], units[i + 2], 3)))
                return false;
        }
        return true;
    }
}

} // namespace Orv
