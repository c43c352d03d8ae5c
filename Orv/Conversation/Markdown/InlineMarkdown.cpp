// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/InlineMarkdown.h"

#include "Conversation/Markdown/PackedUnits.h"

#include <QChar>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Orv {

namespace {

using Style = AttributedText::Style;
using Styles = AttributedText::Styles;

// Deeper nesting of parentheses in a link destination is read as text.
constexpr int maximumDestinationParentheses = 32;

constexpr bool isAsciiPunctuation(char32_t c) {
    return (c >= u'!' && c <= u'/') || (c >= u':' && c <= u'@') || (c >= u'[' && c <= u'`') ||
           (c >= u'{' && c <= u'~');
}

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiAlphanumeric(QChar c) {
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

// The ASCII characters a link destination without "<>" takes without a second look.
constexpr std::array<bool, 128> plainInDestination = [] {
    std::array<bool, 128> plain{};
    for (char16_t c = u' ' + 1; c < 0x7f; ++c)
        plain[c] = c != u'\\' && c != u'(' && c != u')';
    return plain;
}();

// What a delimiter run's neighbour is, for deciding whether the run flanks text.
enum class Neighbour : quint8 { Other, Whitespace, Punctuation };

// Neighbour classes of the ASCII characters, so most runs need no Unicode lookup.
constexpr std::array<Neighbour, 128> asciiNeighbours = [] {
    std::array<Neighbour, 128> classes{};
    for (char32_t c = 0; c < 128; ++c) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r')
            classes[c] = Neighbour::Whitespace;
        else if (isAsciiPunctuation(c))
            classes[c] = Neighbour::Punctuation;
    }
    return classes;
}();

Neighbour neighbourClass(char32_t c) {
    if (c < 0x80)
        return asciiNeighbours[c];
    if (QChar::category(c) == QChar::Separator_Space)
        return Neighbour::Whitespace;
    return QChar::isPunct(c) ? Neighbour::Punctuation : Neighbour::Other;
}

// The characters that may start inline syntax.
constexpr std::array syntaxCharacters{'\\', '`', '*', '_', '~', '[', '!', ']', '<'};

// syntaxCharacters as bits of two 64-bit words over ASCII.
constexpr std::array<quint64, 2> specialCharacters = [] {
    std::array<quint64, 2> bits{};
    for (const char c : syntaxCharacters)
        bits[std::size_t(c) / 64] |= quint64(1) << (std::size_t(c) % 64);
    return bits;
}();

bool isSpecial(char16_t unit) {
    return unit < 128 && (specialCharacters[unit / 64] >> (unit % 64) & 1) != 0;
}

constexpr qsizetype unitsPerMaskWord = 64;

#ifdef __SSE2__
// Bits of the sixteen units at `units` that are syntax characters.
quint64 specialBits16(const char16_t* units) {
    // Neither 255 nor 0 is a syntax character.
    const __m128i bytes = packedUnits(units);
    const auto equals = [bytes](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
    // "[", "\", "]", "_" and "`" lie in 0x5b..0x60, where only "^" is no syntax.
    const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(0x5b));
    const __m128i inRange = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(5)), offset);
    const __m128i bracketsAndMore = _mm_andnot_si128(equals('^'), inRange);
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(equals('!'), equals('*')),
                     _mm_or_si128(_mm_or_si128(equals('<'), equals('~')), bracketsAndMore));
    return quint64(unsigned(_mm_movemask_epi8(hits)));
}
#endif

// Bits of the 64 units at `units` that are syntax characters.
quint64 specialBits64(const char16_t* units) {
#ifdef __SSE2__
    return specialBits16(units) | specialBits16(units + 16) << 16 |
           specialBits16(units + 32) << 32 | specialBits16(units + 48) << 48;
#else
    quint64 bits = 0;
    for (int index = 0; index < unitsPerMaskWord; ++index)
        bits |= quint64(isSpecial(units[index])) << index;
    return bits;
#endif
}

// Bits of the last `count` (below 64) units of a text of `textSize` units, from
// `units` on. Reads nothing outside the text.
quint64 specialBitsAtEnd(const char16_t* units, qsizetype count, qsizetype textSize) {
    quint64 bits = 0;
    qsizetype offset = 0;
#ifdef __SSE2__
    for (; offset + 16 <= count; offset += 16)
        bits |= specialBits16(units + offset) << offset;
    const qsizetype left = count - offset;
    if (left > 0 && textSize >= 16) {
        // The sixteen units that end the text, shifted to drop those already read.
        return bits | (specialBits16(units + count - 16) >> (16 - left)) << offset;
    }
#endif
    for (; offset < count; ++offset)
        bits |= quint64(isSpecial(units[offset])) << offset;
    return bits;
}

// One bit per UTF-16 unit of a text, set where a syntax character is. Built
// once per text, so the reader hops from one piece of syntax to the next
// without looking at the plain text between them again: most of a reply is
// plain.
class SpecialUnits {
public:
    explicit SpecialUnits(QStringView text)
        : m_size(text.size()) {
        const auto* units = reinterpret_cast<const char16_t*>(text.data());
        const qsizetype whole = m_size / unitsPerMaskWord;
        m_words.resize(whole + (m_size % unitsPerMaskWord != 0 ? 1 : 0));
        for (qsizetype word = 0; word < whole; ++word)
            m_words[word] = specialBits64(units + word * unitsPerMaskWord);
        if (const qsizetype rest = m_size % unitsPerMaskWord)
            m_words[whole] = specialBitsAtEnd(units + whole * unitsPerMaskWord, rest, m_size);
    }

    // The first syntax character at or after `from`, or the text's size.
    qsizetype next(qsizetype from) const {
        qsizetype word = from / unitsPerMaskWord;
        if (word >= m_words.size())
            return m_size;
        quint64 bits = m_words[word] & (~quint64(0) << (from % unitsPerMaskWord));
        while (bits == 0) {
            if (++word == m_words.size())
                return m_size;
            bits = m_words[word];
        }
        return word * unitsPerMaskWord + std::countr_zero(bits);
    }

private:
    qsizetype m_size = 0;
    // Enough for a long paragraph without allocating.
    QVarLengthArray<quint64, 32> m_words;
};

bool isSpaceOrTabOrLineFeed(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// A stretch of the source that is shown as text, in output order.
struct Piece {
    qsizetype start = 0;
    qsizetype length = 0;
};

// A style over the pieces [firstPiece, endPiece).
struct StyleSpan {
    qsizetype firstPiece = 0;
    qsizetype endPiece = 0;
    Style style = Style::Emphasis;
};

// A link over the pieces [firstPiece, endPiece); `link` indexes Reader::m_links.
struct LinkSpan {
    qsizetype firstPiece = 0;
    qsizetype endPiece = 0;
    qsizetype link = 0;
};

// A run of "*", "_" or "~~" that may open or close a style. The stack is a
// linked list over `Reader::m_delimiters`, whose indices follow the source order.
struct Delimiter {
    qsizetype piece = 0;
    qsizetype count = 0;
    qsizetype originalCount = 0;
    qsizetype previous = -1;
    qsizetype next = -1;
    char16_t character = 0;
    bool canOpen = false;
    bool canClose = false;
};

// A "[" or "![" that may start a link or an image.
struct Bracket {
    qsizetype piece = 0;
    qsizetype delimitersBelow = -1;
    bool image = false;
    bool active = true;
};

// The part of a link after its "]": where the destination lies and where the link ends.
struct InlineLinkTail {
    qsizetype destinationStart = 0;
    qsizetype destinationEnd = 0;
    qsizetype end = 0;
};

// A run of the result before it is stored; `link` indexes Reader::m_links, or is -1.
struct DraftRun {
    qsizetype start = 0;
    qsizetype length = 0;
    Styles styles;
    qsizetype link = -1;
};

// Bits of the style slots; a style's slot is the bit it sets.
constexpr int styleSlots = 4;

int styleSlot(Style style) {
    return std::countr_zero(unsigned(style));
}

// How many spans of each style are open at a piece, and so the piece's styles.
class OpenStyles {
public:
    using Changes = std::array<int, styleSlots>;

    // Adds the spans that open at a piece less those that close there.
    Styles add(const Changes& changes) {
#ifdef __SSE2__
        static_assert(styleSlots == 4, "one 32-bit lane per style");
        m_counts = _mm_add_epi32(m_counts,
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(changes.data())));
        const __m128i open = _mm_cmpgt_epi32(m_counts, _mm_setzero_si128());
        return Styles::fromInt(_mm_movemask_ps(_mm_castsi128_ps(open)));
#else
        unsigned bits = 0;
        for (int slot = 0; slot < styleSlots; ++slot) {
            m_counts[slot] += changes[slot];
            bits |= unsigned(m_counts[slot] > 0) << slot;
        }
        return Styles::fromInt(bits);
#endif
    }

private:
#ifdef __SSE2__
    __m128i m_counts = _mm_setzero_si128();
#else
    Changes m_counts{};
#endif
};

// One pass over the text that collects pieces, delimiters and brackets, as
// CommonMark's inline algorithm does, then turns them into styled runs.
class Reader {
public:
    Reader(const QString& source, const SpecialUnits& specials)
        : m_sourceText(source)
        , m_source(source)
        , m_specials(specials) {}

    // Reads the text; `firstSpecial` is where its first syntax character is.
    AttributedText read(qsizetype firstSpecial) {
        const qsizetype size = m_source.size();
        qsizetype position = firstSpecial;
        while (position < size) {
            switch (m_source[position].unicode()) {
            case u'\\':
                position = readBackslash(position);
                break;
            case u'`':
                position = readCodeSpan(position);
                break;
            case u'*':
            case u'_':
            case u'~':
                position = readDelimiterRun(position);
                break;
            case u'[':
                position = readOpenBracket(position, false);
                break;
            case u'!':
                position = position + 1 < size && m_source[position + 1] == u'['
                               ? readOpenBracket(position, true)
                               : position + 1;
                break;
            case u']':
                position = readCloseBracket(position);
                break;
            case u'<':
                position = readAutolink(position);
                break;
            default:
                ++position;
            }
            position = m_specials.next(position);
        }
        flushText(size);
        processEmphasis(-1);
        return attributedText();
    }

private:
    // Source text from `m_textStart` up to `end` becomes one plain piece.
    void flushText(qsizetype end) {
        if (end > m_textStart)
            m_pieces.push_back({m_textStart, end - m_textStart});
    }

    // Shows [start, start + length) as its own piece and continues after `resume`.
    qsizetype addPiece(qsizetype here, qsizetype start, qsizetype length, qsizetype resume) {
        flushText(here);
        m_pieces.push_back({start, length});
        m_textStart = resume;
        return resume;
    }

    char32_t codePointBefore(qsizetype position) const {
        if (position <= 0)
            return u'\n';
        const QChar low = m_source[position - 1];
        if (low.isLowSurrogate() && position >= 2 && m_source[position - 2].isHighSurrogate())
            return QChar::surrogateToUcs4(m_source[position - 2], low);
        return low.unicode();
    }

    char32_t codePointAt(qsizetype position) const {
        if (position >= m_source.size())
            return u'\n';
        const QChar high = m_source[position];
        if (high.isHighSurrogate() && position + 1 < m_source.size() &&
            m_source[position + 1].isLowSurrogate())
            return QChar::surrogateToUcs4(high, m_source[position + 1]);
        return high.unicode();
    }

    qsizetype runLength(qsizetype position) const {
        const QChar character = m_source[position];
        qsizetype end = position + 1;
        while (end < m_source.size() && m_source[end] == character)
            ++end;
        return end - position;
    }

    qsizetype readBackslash(qsizetype position) {
        if (position + 1 >= m_source.size())
            return position + 1;
        const QChar next = m_source[position + 1];
        if (isAsciiPunctuation(next.unicode()))
            return addPiece(position, position + 1, 1, position + 2);
        if (next == u'\n') {
            // A hard line break: the backslash goes, the line feed stays.
            flushText(position);
            m_textStart = position + 1;
            return position + 2;
        }
        return position + 1;
    }

    // The last run of `length` backticks any scan has passed, or 0 for none.
    qsizetype lastBacktickRun(qsizetype length) const {
        if (length >= qsizetype(m_lastBacktickRun.size()))
            return m_lastLongBacktickRun.value(length, 0);
        const bool seen = (m_backtickLengthsSeen[std::size_t(length) / 64] >> (length % 64) & 1);
        return seen ? m_lastBacktickRun[std::size_t(length)] : 0;
    }

    void noteBacktickRun(qsizetype length, qsizetype position) {
        if (length >= qsizetype(m_lastBacktickRun.size())) {
            qsizetype& last = m_lastLongBacktickRun[length];
            last = std::max(last, position);
            return;
        }
        m_lastBacktickRun[std::size_t(length)] = std::max(lastBacktickRun(length), position);
        m_backtickLengthsSeen[std::size_t(length) / 64] |= quint64(1) << (length % 64);
    }

    // The next run of exactly `length` backticks at or after `from`, or -1.
    // Each scan notes the last run of each length it saw (a later scan that
    // stops early must not move a mark back); once one has reached the end of
    // the text, a length whose last run lies behind `from` fails at once,
    // which keeps many unmatched backticks linear.
    qsizetype closingBackticks(qsizetype from, qsizetype length) {
        if (m_scannedAllBackticks && lastBacktickRun(length) < from)
            return -1;
        for (qsizetype position = m_specials.next(from); position < m_source.size();
             position = m_specials.next(position)) {
            if (m_source[position] != u'`') {
                ++position;
                continue;
            }
            const qsizetype run = runLength(position);
            noteBacktickRun(run, position);
            if (run == length)
                return position;
            position += run;
        }
        m_scannedAllBackticks = true;
        return -1;
    }

    qsizetype readCodeSpan(qsizetype position) {
        const qsizetype length = runLength(position);
        const qsizetype closing = closingBackticks(position + length, length);
        if (closing < 0)
            return position + length;
        qsizetype start = position + length;
        qsizetype end = closing;
        const QStringView content = m_source.sliced(start, end - start);
        const auto isSpace = [](QChar c) { return c == u' ' || c == u'\n'; };
        if (content.size() >= 2 && isSpace(content.front()) && isSpace(content.back()) &&
            !std::all_of(content.begin(), content.end(), isSpace)) {
            ++start;
            --end;
        }
        flushText(position);
        if (end > start) {
            m_pieces.push_back({start, end - start});
            m_styleSpans.push_back({m_pieces.size() - 1, m_pieces.size(), Style::Code});
        }
        m_textStart = closing + length;
        return m_textStart;
    }

    qsizetype readDelimiterRun(qsizetype position) {
        const char16_t character = m_source[position].unicode();
        const qsizetype length = runLength(position);
        // Only a pair of tildes strikes through; one or three stay text.
        if (character == u'~' && length != 2)
            return position + length;

        const Neighbour before = neighbourClass(codePointBefore(position));
        const Neighbour after = neighbourClass(codePointAt(position + length));
        const bool leftFlanking = after != Neighbour::Whitespace &&
                                  (after != Neighbour::Punctuation || before != Neighbour::Other);
        const bool rightFlanking = before != Neighbour::Whitespace &&
                                   (before != Neighbour::Punctuation || after != Neighbour::Other);

        Delimiter delimiter;
        delimiter.character = character;
        delimiter.count = delimiter.originalCount = length;
        if (character == u'_') {
            // "snake_case_names" stay as typed.
            delimiter.canOpen =
                leftFlanking && (!rightFlanking || before == Neighbour::Punctuation);
            delimiter.canClose =
                rightFlanking && (!leftFlanking || after == Neighbour::Punctuation);
        } else {
            delimiter.canOpen = leftFlanking;
            delimiter.canClose = rightFlanking;
        }
        // A run that can neither open nor close never pairs: it is plain text.
        if (!delimiter.canOpen && !delimiter.canClose)
            return position + length;

        addPiece(position, position, length, position + length);
        delimiter.piece = m_pieces.size() - 1;
        delimiter.previous = m_topDelimiter;
        const qsizetype index = m_delimiters.size();
        if (m_topDelimiter >= 0)
            m_delimiters[m_topDelimiter].next = index;
        m_delimiters.push_back(delimiter);
        m_topDelimiter = index;
        return position + length;
    }

    qsizetype readOpenBracket(qsizetype position, bool image) {
        const qsizetype length = image ? 2 : 1;
        addPiece(position, position, length, position + length);
        m_brackets.push_back({m_pieces.size() - 1, m_topDelimiter, image, /*active=*/true});
        return position + length;
    }

    qsizetype readCloseBracket(qsizetype position) {
        if (m_brackets.empty())
            return position + 1;
        const Bracket opener = m_brackets.back();
        m_brackets.pop_back();
        if (!opener.active)
            return position + 1;
        InlineLinkTail tail;
        if (!readInlineLinkTail(position + 1, tail))
            return position + 1;

        flushText(position);
        processEmphasis(opener.delimitersBelow);
        m_pieces[opener.piece].length = 0;
        if (!opener.image) {
            m_linkSpans.push_back({opener.piece + 1, m_pieces.size(), m_links.size()});
            m_links.push_back(unescaped(tail.destinationStart, tail.destinationEnd));
            // Links never hold links: earlier brackets can no longer open one.
            for (Bracket& bracket : m_brackets) {
                if (!bracket.image)
                    bracket.active = false;
            }
        }
        m_textStart = tail.end;
        return tail.end;
    }

    qsizetype skipWhitespace(qsizetype position) const {
        while (position < m_source.size() && isSpaceOrTabOrLineFeed(m_source[position]))
            ++position;
        return position;
    }

    // Copies [start, end) without the backslashes that escape punctuation.
    QString unescaped(qsizetype start, qsizetype end) const {
        const QChar* const written = m_source.data();
        const QChar* backslash = std::find(written + start, written + end, QChar(u'\\'));
        if (backslash == written + end)
            return QString(written + start, end - start);
        QString text;
        text.reserve(end - start);
        text.append(written + start, backslash - (written + start));
        for (qsizetype position = backslash - written; position < end; ++position) {
            if (written[position] == u'\\' && position + 1 < end &&
                isAsciiPunctuation(written[position + 1].unicode()))
                ++position;
            text += written[position];
        }
        return text;
    }

    // The first unit from `from` on that a link destination without "<>" must
    // look at: most of a destination is plain. May stop early at a unit from
    // U+8000 on, which the caller takes as plain then.
    qsizetype plainDestinationEnd(qsizetype from) const {
        const auto* units = reinterpret_cast<const char16_t*>(m_source.data());
        const qsizetype size = m_source.size();
        qsizetype position = from;
#ifdef __SSE2__
        for (; size - position >= 16; position += 16) {
            const __m128i bytes = packedUnits(units + position);
            const auto equals = [bytes](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
            // Spaces and control characters, and 0 for the units that saturate to it.
            const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(' ')), bytes);
            const __m128i stops =
                _mm_or_si128(_mm_or_si128(low, equals(0x7f)),
                             _mm_or_si128(equals('\\'), _mm_or_si128(equals('('), equals(')'))));
            if (const int mask = _mm_movemask_epi8(stops))
                return position + std::countr_zero(unsigned(mask));
        }
#endif
        while (position < size && (units[position] >= 0x80 || plainInDestination[units[position]]))
            ++position;
        return position;
    }

    // `(destination "title")` right after a "]", with `position` at the "(".
    bool readInlineLinkTail(qsizetype position, InlineLinkTail& tail) const {
        const qsizetype size = m_source.size();
        if (position >= size || m_source[position] != u'(')
            return false;
        position = skipWhitespace(position + 1);

        if (position < size && m_source[position] == u'<') {
            qsizetype end = position + 1;
            for (; end < size && m_source[end] != u'>'; ++end) {
                const QChar c = m_source[end];
                if (c == u'<' || c == u'\n')
                    return false;
                if (c == u'\\' && end + 1 < size)
                    ++end;
            }
            if (end >= size)
                return false;
            tail.destinationStart = position + 1;
            tail.destinationEnd = end;
            position = end + 1;
        } else {
            qsizetype end = position;
            int depth = 0;
            for (; end < size; ++end) {
                end = plainDestinationEnd(end);
                if (end >= size)
                    break;
                const QChar c = m_source[end];
                if (c == u'\\' && end + 1 < size &&
                    isAsciiPunctuation(m_source[end + 1].unicode())) {
                    ++end;
                } else if (c == u'(') {
                    if (++depth > maximumDestinationParentheses)
                        return false;
                } else if (c == u')') {
                    if (depth == 0)
                        break;
                    --depth;
                } else if (c.unicode() <= u' ' || c.unicode() == 0x7f) {
                    break;
                }
            }
            if (depth != 0)
                return false;
            tail.destinationStart = position;
            tail.destinationEnd = end;
            position = end;
        }

        const qsizetype titleStart = skipWhitespace(position);
        if (titleStart > position && titleStart < size) {
            const QChar open = m_source[titleStart];
            if (open == u'"' || open == u'\'' || open == u'(') {
                const QChar close = open == u'(' ? QChar(u')') : open;
                qsizetype end = titleStart + 1;
                for (; end < size && m_source[end] != close; ++end) {
                    if (m_source[end] == u'\\' && end + 1 < size)
                        ++end;
                    else if (open == u'(' && m_source[end] == u'(')
                        return false;
                }
                if (end >= size)
                    return false;
                // The title has no place in the result; only its syntax is consumed.
                position = end + 1;
            }
        }
        position = skipWhitespace(position);
        if (position >= size || m_source[position] != u')')
            return false;
        tail.end = position + 1;
        return true;
    }
    // The end of `<scheme:…>` from `start` (just after "<") to its ">", or -1.
    qsizetype uriAutolinkEnd(qsizetype start) const {
        const qsizetype size = m_source.size();
        qsizetype position = start;
        if (position >= size || !isAsciiLetter(m_source[position]))
            return -1;
        while (position < size &&
               (isAsciiAlphanumeric(m_source[position]) || m_source[position] == u'+' ||
                m_source[position] == u'.' || m_source[position] == u'-'))
            ++position;
        const qsizetype schemeLength = position - start;
        if (schemeLength < 2 || schemeLength > 32 || position >= size || m_source[position] != u':')
            return -1;
        for (++position; position < size; ++position) {
            const QChar c = m_source[position];
            if (c == u'>')
                return position;
            if (c.unicode() <= u' ' || c.unicode() == 0x7f || c == u'<')
                return -1;
        }
        return -1;
    }

    // The end of `<name@example.org>` from `start` (just after "<") to its ">", or -1.
    qsizetype emailAutolinkEnd(qsizetype start) const {
        static constexpr QStringView localSymbols = u".!#$%&'*+/=?^_`{|}~-";
        const qsizetype size = m_source.size();
        qsizetype position = start;
        while (position < size && (isAsciiAlphanumeric(m_source[position]) ||
                                   localSymbols.contains(m_source[position])))
            ++position;
        if (position == start || position >= size || m_source[position] != u'@')
            return -1;
        ++position;
        for (;;) {
            const qsizetype labelStart = position;
            while (position < size &&
                   (isAsciiAlphanumeric(m_source[position]) || m_source[position] == u'-'))
                ++position;
            const qsizetype labelLength = position - labelStart;
            if (labelLength == 0 || labelLength > 63 || m_source[labelStart] == u'-' ||
                m_source[position - 1] == u'-' || position >= size)
                return -1;
            if (m_source[position] == u'>')
                return position;
            if (m_source[position] != u'.')
                return -1;
            ++position;
        }
    }

    qsizetype readAutolink(qsizetype position) {
        const qsizetype start = position + 1;
        QString target;
        qsizetype end = uriAutolinkEnd(start);
        if (end >= 0) {
            target = m_source.sliced(start, end - start).toString();
        } else {
            end = emailAutolinkEnd(start);
            if (end < 0)
                return position + 1;
            target = QStringLiteral("mailto:") + m_source.sliced(start, end - start);
        }
        addPiece(position, start, end - start, end + 1);
        m_linkSpans.push_back({m_pieces.size() - 1, m_pieces.size(), m_links.size()});
        m_links.push_back(target);
        return end + 1;
    }

    void removeDelimiter(qsizetype index) {
        Delimiter& delimiter = m_delimiters[index];
        if (delimiter.previous >= 0)
            m_delimiters[delimiter.previous].next = delimiter.next;
        if (delimiter.next >= 0)
            m_delimiters[delimiter.next].previous = delimiter.previous;
        if (m_topDelimiter == index)
            m_topDelimiter = delimiter.previous;
    }

    static int delimiterKind(char16_t character) {
        return character == u'*' ? 0 : character == u'_' ? 1 : 2;
    }

    bool canPair(const Delimiter& opener, const Delimiter& closer) const {
        if (opener.character != closer.character || !opener.canOpen)
            return false;
        if (opener.character == u'~')
            return opener.count == 2 && closer.count == 2;
        // The "rule of three" keeps `*a**b*` from pairing the single and double runs.
        const bool bothFlank = opener.canClose || closer.canOpen;
        return !(bothFlank && (opener.originalCount + closer.originalCount) % 3 == 0 &&
                 !(opener.originalCount % 3 == 0 && closer.originalCount % 3 == 0));
    }

    // Pairs the delimiters above `bottom` (an index into m_delimiters, or -1 for
    // all) into styles and then drops them from the stack.
    void processEmphasis(qsizetype bottom) {
        // Where the search for an opener may stop, per kind, closer-can-open and length mod 3.
        std::array<std::array<std::array<qsizetype, 3>, 2>, 3> openersBottom;
        for (auto& byOpen : openersBottom)
            for (auto& byLength : byOpen)
                byLength.fill(bottom);

        qsizetype current = m_topDelimiter;
        while (current > bottom && m_delimiters[current].previous > bottom)
            current = m_delimiters[current].previous;
        if (current <= bottom)
            current = -1;

        while (current >= 0) {
            Delimiter& closer = m_delimiters[current];
            if (!closer.canClose) {
                current = closer.next;
                continue;
            }
            qsizetype& searchBottom = openersBottom[delimiterKind(closer.character)][closer.canOpen]
                                                   [closer.originalCount % 3];
            qsizetype openerIndex = closer.previous;
            while (openerIndex > searchBottom && !canPair(m_delimiters[openerIndex], closer))
                openerIndex = m_delimiters[openerIndex].previous;

            if (openerIndex <= searchBottom) {
                searchBottom = closer.previous;
                const qsizetype next = closer.next;
                if (!closer.canOpen)
                    removeDelimiter(current);
                current = next;
                continue;
            }

            Delimiter& opener = m_delimiters[openerIndex];
            const qsizetype used =
                closer.character == u'~' || (opener.count >= 2 && closer.count >= 2) ? 2 : 1;
            const Style style = closer.character == u'~' ? Style::Strikethrough
                                : used == 2              ? Style::Strong
                                                         : Style::Emphasis;
            m_styleSpans.push_back({opener.piece + 1, closer.piece, style});
            opener.count -= used;
            closer.count -= used;
            m_pieces[opener.piece].length -= used;
            m_pieces[closer.piece].start += used;
            m_pieces[closer.piece].length -= used;

            // Delimiters between a pair can no longer pair across it.
            opener.next = current;
            closer.previous = openerIndex;
            if (opener.count == 0)
                removeDelimiter(openerIndex);
            if (closer.count == 0) {
                const qsizetype next = closer.next;
                removeDelimiter(current);
                current = next;
            }
        }
        while (m_topDelimiter > bottom)
            removeDelimiter(m_topDelimiter);
    }

    const QString& linkText(qsizetype link) const {
        return link >= 0 ? m_links[link] : m_noLink;
    }

    AttributedText attributedText() {
        const qsizetype pieceCount = m_pieces.size();
        // Counts of open styles change at span edges.
        QVarLengthArray<OpenStyles::Changes, 64> styleChanges;
        if (!m_styleSpans.isEmpty()) {
            styleChanges.resize(pieceCount + 1);
            std::fill(styleChanges.begin(), styleChanges.end(), OpenStyles::Changes{});
            for (const StyleSpan& span : m_styleSpans) {
                ++styleChanges[span.firstPiece][styleSlot(span.style)];
                --styleChanges[span.endPiece][styleSlot(span.style)];
            }
        }
        // Links hold no links; an autolink in a link's text takes the outer link.
        QVarLengthArray<qsizetype, 64> linkOfPiece;
        if (!m_linkSpans.isEmpty()) {
            linkOfPiece.resize(pieceCount);
            std::fill(linkOfPiece.begin(), linkOfPiece.end(), -1);
            for (const LinkSpan& span : m_linkSpans) {
                for (qsizetype piece = span.firstPiece; piece < span.endPiece; ++piece)
                    linkOfPiece[piece] = span.link;
            }
        }

        QVarLengthArray<DraftRun, 32> drafts;
        qsizetype visible = 0;
        OpenStyles open;
        for (qsizetype piece = 0; piece < pieceCount; ++piece) {
            const Styles styles = styleChanges.isEmpty() ? Styles() : open.add(styleChanges[piece]);
            const qsizetype length = m_pieces[piece].length;
            if (length == 0)
                continue;
            const qsizetype link = linkOfPiece.isEmpty() ? -1 : linkOfPiece[piece];
            if (!drafts.isEmpty() && drafts.back().styles == styles &&
                (drafts.back().link == link || linkText(drafts.back().link) == linkText(link))) {
                drafts.back().length += length;
            } else {
                drafts.append({visible, length, styles, link});
            }
            visible += length;
        }

        AttributedText result;
        result.runs = QList<AttributedText::Run>(drafts.size());
        AttributedText::Run* runs = result.runs.data();
        // The last run of a link takes its destination; earlier ones share it.
        QVarLengthArray<qsizetype, 4> lastRunOfLink(m_links.size(), -1);
        for (qsizetype draft = 0; draft < drafts.size(); ++draft) {
            if (drafts[draft].link >= 0)
                lastRunOfLink[drafts[draft].link] = draft;
        }
        for (qsizetype draft = 0; draft < drafts.size(); ++draft) {
            const DraftRun& draftRun = drafts[draft];
            AttributedText::Run& run = runs[draft];
            run.start = draftRun.start;
            run.length = draftRun.length;
            run.styles = draftRun.styles;
            if (draftRun.link >= 0) {
                run.link = lastRunOfLink[draftRun.link] == draft ? std::move(m_links[draftRun.link])
                                                                 : m_links[draftRun.link];
            }
        }

        // Pieces are disjoint and in source order: when they add up to the whole
        // source, no syntax was removed and the text is shared, not copied.
        if (visible == m_source.size()) {
            result.text = m_sourceText;
            return result;
        }
        result.text = QString(visible, Qt::Uninitialized);
        // Neighbouring pieces are often neighbours in the source too: copy each
        // stretch of the source once.
        QChar* out = result.text.data();
        const QChar* const source = m_source.data();
        qsizetype stretchStart = 0;
        qsizetype stretchEnd = 0;
        for (const Piece& piece : m_pieces) {
            if (piece.length == 0)
                continue;
            if (piece.start != stretchEnd) {
                out = std::copy(source + stretchStart, source + stretchEnd, out);
                stretchStart = piece.start;
            }
            stretchEnd = piece.start + piece.length;
        }
        std::copy(source + stretchStart, source + stretchEnd, out);
        return result;
    }

    const QString& m_sourceText;
    QStringView m_source;
    const SpecialUnits& m_specials;
    qsizetype m_textStart = 0;
    // Sized for a typical paragraph, so most texts need no allocation here.
    QVarLengthArray<Piece, 64> m_pieces;
    QVarLengthArray<StyleSpan, 16> m_styleSpans;
    QVarLengthArray<LinkSpan, 4> m_linkSpans;
    QVarLengthArray<QString, 4> m_links;
    const QString m_noLink;
    QVarLengthArray<Delimiter, 32> m_delimiters;
    qsizetype m_topDelimiter = -1;
    QVarLengthArray<Bracket, 8> m_brackets;
    bool m_scannedAllBackticks = false;
    // Which lengths m_lastBacktickRun holds, so it needs no clearing.
    std::array<quint64, 2> m_backtickLengthsSeen{};
    std::array<qsizetype, 80> m_lastBacktickRun;
    // The same for longer runs, which are rare: every length is remembered,
    // or runs of ever new lengths would each scan to the end of the text.
    QHash<qsizetype, qsizetype> m_lastLongBacktickRun;
};

} // namespace

AttributedText inlineMarkdown(const QString& text) {
    const SpecialUnits specials(text);
    // Most texts of a reply (table cells, short items) hold no syntax at all.
    const qsizetype firstSpecial = specials.next(0);
    if (firstSpecial == text.size())
        return AttributedText::plain(text);
    return Reader(text, specials).read(firstSpecial);
}

} // namespace Orv
