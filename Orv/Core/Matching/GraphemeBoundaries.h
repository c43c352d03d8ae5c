// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringView>

namespace Orv {

/// Where the user-perceived characters (extended grapheme clusters) of a text
/// begin, as UTF-16 offsets.
///
/// Lengths and prefixes that users reason about ("at least 3 characters",
/// "begins with") count these, not UTF-16 units: an emoji flag or an "e" with
/// a combining accent is one character. Most texts have one unit per
/// character, so only the others store offsets. Plain value; any thread.
class GraphemeBoundaries {
public:
    /// The boundaries of an empty text.
    GraphemeBoundaries() = default;

    /// The boundaries of `text`.
    explicit GraphemeBoundaries(QStringView text);

    /// The number of characters.
    qsizetype count() const { return m_count; }

    /// The offset where character `index` begins; `start(count())` is the
    /// length of the text in UTF-16 units.
    qsizetype start(qsizetype index) const {
        return m_offsets.isEmpty() ? index : m_offsets.at(index);
    }

    /// Whether `offset` falls between two characters (or at either end).
    bool isBoundary(qsizetype offset) const;

    /// Adds one character of `length` UTF-16 units at the end; used to build
    /// a text out of characters taken from others.
    void append(qsizetype length);

private:
    qsizetype m_count = 0;
    // Every boundary from 0 to the length; empty while each unit is a character.
    QList<qsizetype> m_offsets;
};

} // namespace Orv
