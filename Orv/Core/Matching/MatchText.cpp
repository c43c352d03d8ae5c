// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Matching/MatchText.h"

#include "Core/Matching/FuzzyMatcher.h"

namespace Orv {

namespace {

// A character belongs to a word when it is a letter or a number; a cluster
// is judged by its first code point.
bool isWordCharacter(QStringView character) {
    // `character` must not be empty, since front() needs a first unit.
    const QChar first = character.front();
    // A letter beyond the 16-bit range is stored as two surrogates, and neither half counts as a
    // letter alone, so the pair is joined before the test.
    if (first.isHighSurrogate() && character.size() > 1)
        return QChar::isLetterOrNumber(QChar::surrogateToUcs4(first, character.at(1)));
    return first.isLetterOrNumber();
}

// Whether `text` holds `part` at `offset`, both ends falling between
// characters of `text` (so an emoji sequence or a combining mark is never cut).
bool holdsAt(QStringView text, const GraphemeBoundaries& characters, qsizetype offset,
             QStringView part) {
    // startsWith comes first, so offset + part.size() is known to lie within the text before it is
    // looked up as a boundary. `offset` itself must not exceed the text's length.
    return text.sliced(offset).startsWith(part) && characters.isBoundary(offset) &&
           characters.isBoundary(offset + part.size());
}

} // namespace

MatchText::MatchText(QStringView text)
    : m_text(normalizeForMatching(text)) {
    prepare();
}

MatchText MatchText::fromNormalized(QString normalized) {
    MatchText prepared;
    prepared.m_text = std::move(normalized);
    prepared.prepare();
    return prepared;
}

// Fills the boundaries, words and acronym from m_text, which must be set first. "visual studio
// code" gives the words {0, 6}, {7, 13} and {14, 18}, the acronym "vsc" and three acronym
// characters of length 1.
void MatchText::prepare() {
    m_characters = GraphemeBoundaries(m_text);
    const QStringView text(m_text);
    qsizetype wordStart = -1;
    // The loop goes one step past the last character, where inWord is false, so a word that
    // reaches the end of the text is still closed and recorded.
    for (qsizetype index = 0; index <= m_characters.count(); ++index) {
        const qsizetype start = m_characters.start(index);
        const bool inWord =
            index < m_characters.count() &&
            isWordCharacter(text.sliced(start, m_characters.start(index + 1) - start));
        if (inWord && wordStart < 0) {
            wordStart = start;
            // The whole first character is taken, which may be several UTF-16 units, so its length
            // is recorded along with it to keep the acronym's boundaries right.
            const qsizetype length = m_characters.start(index + 1) - start;
            m_acronym += text.sliced(start, length);
            m_acronymCharacters.append(length);
        } else if (!inWord && wordStart >= 0) {
            m_words.append({wordStart, start});
            wordStart = -1;
        }
    }
}

// The views point into m_text, so they must not outlive this object.
QList<QStringView> MatchText::words() const {
    QList<QStringView> views;
    views.reserve(m_words.size());
    for (const auto& [start, end] : m_words)
        views.append(QStringView(m_text).sliced(start, end - start));
    return views;
}

bool MatchText::hasPrefix(const MatchText& prefix) const {
    return holdsAt(m_text, m_characters, 0, prefix.m_text);
}

bool MatchText::hasWordWithPrefix(const MatchText& prefix) const {
    const qsizetype length = prefix.m_text.size();
    for (const auto& [start, end] : m_words) {
        // The length check keeps a match inside one word: in "visual studio code", "studio c" (8
        // units) is refused at "studio" (6 units), although the text does go on that way.
        if (end - start >= length && holdsAt(m_text, m_characters, start, prefix.m_text))
            return true;
    }
    return false;
}

bool MatchText::acronymHasPrefix(const MatchText& prefix) const {
    return holdsAt(m_acronym, m_acronymCharacters, 0, prefix.m_text);
}

bool MatchText::contains(const MatchText& needle) const {
    if (needle.isEmpty())
        return true;
    // An occurrence that cuts through a character is passed over, and the search resumes one unit
    // later, so overlapping occurrences are tried too.
    for (qsizetype found = m_text.indexOf(needle.m_text); found >= 0;
         found = m_text.indexOf(needle.m_text, found + 1)) {
        if (m_characters.isBoundary(found) && m_characters.isBoundary(found + needle.m_text.size()))
            return true;
    }
    return false;
}

} // namespace Orv
