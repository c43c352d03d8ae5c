// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/MarkdownBlockParser.h"

#include "Conversation/Markdown/PackedUnits.h"

#include <QChar>
#include <QRandomGenerator>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace Orv {

namespace {

// Space separators (Unicode Zs) and the tab; line ends are never horizontal.
bool isHorizontalWhitespace(QChar c) {
    const char16_t unit = c.unicode();
    if (unit < 0x80)
        return unit == u' ' || unit == u'\t';
    return c.category() == QChar::Separator_Space;
}

QStringView trimmed(QStringView line) {
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isHorizontalWhitespace(line[begin]))
        ++begin;
    while (end > begin && isHorizontalWhitespace(line[end - 1]))
        --end;
    return line.sliced(begin, end - begin);
}

// One line of the text and where the line after it starts, or -1 after the last.
struct Line {
    QStringView text;
    qsizetype next = -1;
    bool hasBar = false; ///< Whether the line holds a "|", as every table line does.
};

// The line that starts at `start`. One pass finds both its end and any "|":
// sixteen units at a time where the processor allows.
Line lineAt(QStringView text, qsizetype start) {
    const char16_t* const units = reinterpret_cast<const char16_t*>(text.data());
    const qsizetype size = text.size();
    qsizetype feed = start;
    bool hasBar = false;
#ifdef __SSE2__
    for (; size - feed >= 16; feed += 16) {
        // Units from 256 up saturate to 255 or 0, which are neither "\n" nor "|".
        const __m128i bytes = packedUnits(units + feed);
        const unsigned feeds =
            unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
        const unsigned bars =
            unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('|'))));
        if (feeds != 0) {
            const int offset = std::countr_zero(feeds);
            hasBar = hasBar || (bars & ((1u << offset) - 1)) != 0;
            feed += offset;
            break;
        }
        hasBar = hasBar || bars != 0;
    }
#endif
    for (; feed < size && units[feed] != u'\n'; ++feed)
        hasBar = hasBar || units[feed] == u'|';
    if (feed == size)
        return {text.sliced(start), -1, hasBar};
    qsizetype end = feed;
    // Text pasted from elsewhere may end its lines with "\r\n".
    if (end > start && text[end - 1] == u'\r')
        --end;
    return {text.sliced(start, end - start), feed + 1, hasBar};
}

// Texts joined with one separator between each two, in a single allocation.
template <typename Texts>
QString joined(const Texts& texts, QChar separator) {
    if (texts.size() == 1)
        return texts.front().toString();
    qsizetype size = texts.size() - 1;
    for (const QStringView text : texts)
        size += text.size();
    QString result(size, Qt::Uninitialized);
    QChar* out = std::copy(texts.front().begin(), texts.front().end(), result.data());
    for (auto text = std::next(texts.begin()); text != texts.end(); ++text) {
        *out++ = separator;
        out = std::copy(text->begin(), text->end(), out);
    }
    return result;
}

// Lines of a block that is built when the block ends; most blocks have few.
using PendingLines = QVarLengthArray<QStringView, 16>;

qsizetype leadingSpaces(QStringView line) {
    qsizetype count = 0;
    while (count < line.size() && line[count] == u' ')
        ++count;
    return count;
}

// A random (version 4) UUID. QUuid::createUuid() asks the system for every id,
// which costs more than parsing a block; each thread instead seeds a generator
// of its own from the system once. Ids only tell blocks apart, so a fast
// generator with a random seed is enough: SplitMix64, which costs a few
// multiplications per value.
QUuid freshBlockId() {
    thread_local quint64 state = QRandomGenerator::system()->generate64();
    const auto next = [] {
        quint64 bits = state += 0x9e3779b97f4a7c15;
        bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9;
        bits = (bits ^ (bits >> 27)) * 0x94d049bb133111eb;
        return bits ^ (bits >> 31);
    };
    const quint64 high = next();
    const quint64 low = next();
    const auto byte = [](quint64 bits, int index) { return uchar(bits >> (8 * index)); };
    return QUuid(uint(high >> 32), ushort(high >> 16), ushort((high & 0x0fff) | 0x4000),
                 uchar((byte(low, 7) & 0x3f) | 0x80), byte(low, 6), byte(low, 5), byte(low, 4),
                 byte(low, 3), byte(low, 2), byte(low, 1), byte(low, 0));
}

// The opening line of a fenced code block: a run of three or more backticks
// or tildes. A backtick run whose text after it holds another backtick is
// inline code on a line of its own ("```npm i``` then run it"), not a fence.
struct Fence {
    QChar character;
    qsizetype length = 0;
};

qsizetype runLength(QStringView text, QChar character) {
    qsizetype length = 0;
    while (length < text.size() && text[length] == character)
        ++length;
    return length;
}

std::optional<Fence> openingFence(QStringView trimmedLine) {
    if (trimmedLine.isEmpty() || (trimmedLine[0] != u'`' && trimmedLine[0] != u'~'))
        return std::nullopt;
    const QChar character = trimmedLine[0];
    const qsizetype length = runLength(trimmedLine, character);
    if (length < 3)
        return std::nullopt;
    if (character == u'`' && trimmedLine.sliced(length).contains(u'`'))
        return std::nullopt;
    return Fence{character, length};
}

// Closes `fence` only as a run of its own character at least as long, with
// nothing after it: a fence of four around a markdown example holds the
// example's fences of three, and "```python" inside code is code.
bool closesFence(QStringView trimmedLine, const Fence& fence) {
    return trimmedLine.size() >= fence.length &&
           runLength(trimmedLine, fence.character) == trimmedLine.size();
}

// A list item's start: its text on the item's first line, its marker and depth.
struct ItemStart {
    QStringView text;
    QString marker;
    int depth = 0;
};

// The paragraph or list item being read: lines that follow it without a
// blank line or another block's start join it.
struct PendingBlock {
    PendingLines lines;
    std::optional<ItemStart> item;

    // A paragraph, new or not, takes the next line; so does an item, unless
    // its first line holds no text (its bullet would head the next paragraph).
    bool takesLines() const { return !item || !lines.front().isEmpty(); }

    void flush(QList<MarkdownBlock>& blocks) {
        if (item) {
            blocks.append(MarkdownBlock{
                freshBlockId(),
                MarkdownBlock::Bullet{joined(lines, u' '), std::move(item->marker), item->depth}});
        } else if (!lines.isEmpty()) {
            blocks.append(
                MarkdownBlock{freshBlockId(), MarkdownBlock::Paragraph{joined(lines, u' ')}});
        }
        lines.clear();
        item.reset();
    }
};

// A "|" fails like any other character that is not the rule's own.
bool isHorizontalRule(QStringView t) {
    if (t.size() < 3)
        return false;
    QChar first;
    qsizetype count = 0;
    for (const QChar c : t) {
        if (c == u' ')
            continue;
        if (count == 0) {
            if (c != u'-' && c != u'*' && c != u'_')
                return false;
            first = c;
        } else if (c != first) {
            return false;
        }
        ++count;
    }
    return count >= 3;
}

bool isTableSeparator(QStringView t) {
    bool hasBar = false;
    bool hasDash = false;
    for (const QChar c : t) {
        switch (c.unicode()) {
        case u'|':
            hasBar = true;
            break;
        case u'-':
            hasDash = true;
            break;
        case u':':
        case u' ':
            break;
        default:
            return false;
        }
    }
    return hasBar && hasDash;
}

QStringList tableCells(QStringView t) {
    if (t.startsWith(u'|'))
        t = t.sliced(1);
    if (t.endsWith(u'|'))
        t.chop(1);
    QStringList cells;
    cells.reserve(std::count(t.begin(), t.end(), u'|') + 1);
    qsizetype start = 0;
    for (qsizetype position = 0; position <= t.size(); ++position) {
        if (position == t.size() || t[position] == u'|') {
            cells.append(trimmed(t.sliced(start, position - start)).toString());
            start = position + 1;
        }
    }
    return cells;
}

std::optional<MarkdownBlock::Heading> parseHeading(QStringView t) {
    qsizetype level = 0;
    while (level < t.size() && t[level] == u'#')
        ++level;
    if (level == 0 || level > 6)
        return std::nullopt;
    QStringView rest = t.sliced(level);
    if (rest.isEmpty() || rest.front() != u' ')
        return std::nullopt;
    rest = trimmed(rest);
    // A closing run of hashes goes only when a blank stands before it (or it
    // is all there is): the last word of "Learning C#" keeps its hash.
    qsizetype closing = rest.size();
    while (closing > 0 && rest[closing - 1] == u'#')
        --closing;
    if (closing == 0)
        rest = {};
    else if (closing < rest.size() && isHorizontalWhitespace(rest[closing - 1]))
        rest = trimmed(rest.first(closing));
    if (rest.isEmpty())
        return std::nullopt;
    return MarkdownBlock::Heading{rest.toString(), int(level)};
}

std::optional<ItemStart> parseBullet(QStringView line) {
    const qsizetype indent = leadingSpaces(line);
    const QStringView rest = line.sliced(indent);
    if (rest.size() < 2 || rest[1] != u' ')
        return std::nullopt;
    if (rest[0] != u'-' && rest[0] != u'*' && rest[0] != u'+')
        return std::nullopt;
    return ItemStart{rest.sliced(2), QStringLiteral("•"), int(indent / 2)};
}

// Any numeric character counts (Unicode Nd, Nl and No), including those outside
// the basic plane.
qsizetype numericPrefixLength(QStringView text) {
    qsizetype length = 0;
    while (length < text.size()) {
        const QChar c = text[length];
        if (c.unicode() < 0x80) {
            if (c < u'0' || c > u'9')
                break;
            ++length;
        } else if (c.isHighSurrogate() && length + 1 < text.size() &&
                   text[length + 1].isLowSurrogate()) {
            if (!QChar::isNumber(QChar::surrogateToUcs4(c, text[length + 1])))
                break;
            length += 2;
        } else {
            if (!c.isNumber())
                break;
            ++length;
        }
    }
    return length;
}

// "0." to "9." and then "10." to "99.", back to back.
constexpr auto shortMarkers = [] {
    std::array<char16_t, 10 * 2 + 90 * 3> markers{};
    std::size_t at = 0;
    for (char16_t number = 0; number < 100; ++number) {
        if (number >= 10)
            markers[at++] = u'0' + number / 10;
        markers[at++] = u'0' + number % 10;
        markers[at++] = u'.';
    }
    return markers;
}();

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// An item's marker: its number and ".", whichever of "." and ")" follows the
// number in the text. Markers up to "99." come from static text, so an
// ordered list allocates nothing for them.
QString orderedMarker(QStringView number) {
    if (number.size() == 1 && isAsciiDigit(number[0])) {
        const qsizetype value = number[0].unicode() - u'0';
        return QString::fromRawData(reinterpret_cast<const QChar*>(&shortMarkers[2 * value]), 2);
    }
    if (number.size() == 2 && isAsciiDigit(number[0]) && number[0] != u'0' &&
        isAsciiDigit(number[1])) {
        const qsizetype value = (number[0].unicode() - u'0') * 10 + (number[1].unicode() - u'0');
        return QString::fromRawData(
            reinterpret_cast<const QChar*>(&shortMarkers[20 + 3 * (value - 10)]), 3);
    }
    return number.toString() + u'.';
}

std::optional<ItemStart> parseOrderedItem(QStringView line) {
    const qsizetype indent = leadingSpaces(line);
    const QStringView rest = line.sliced(indent);
    const qsizetype digits = numericPrefixLength(rest);
    if (digits == 0 || rest.size() < digits + 2 || (rest[digits] != u'.' && rest[digits] != u')') ||
        rest[digits + 1] != u' ')
        return std::nullopt;
    return ItemStart{rest.sliced(digits + 2), orderedMarker(rest.first(digits)), int(indent / 2)};
}

// The lines of a code block from `start` to `end` as written, each line end a "\n".
QString codeLines(QStringView text, qsizetype start, qsizetype end) {
    const QStringView code = text.sliced(start, end - start);
    if (!code.contains(u'\r'))
        return code.toString();
    QString lines;
    lines.reserve(code.size());
    for (qsizetype position = 0; position < code.size(); ++position) {
        if (code[position] != u'\r' || position + 1 >= code.size() || code[position + 1] != u'\n')
            lines += code[position];
    }
    return lines;
}

// Whether the line before the one starting at `start` holds a "|".
bool previousLineHasBar(QStringView text, qsizetype start) {
    for (qsizetype at = start - 2; at >= 0 && text[at] != u'\n'; --at) {
        if (text[at] == u'|')
            return true;
    }
    return false;
}

// A line start from which the rest of the text parses alone: the blocks
// before it are those of the text before it, whatever follows.
struct RestartPoint {
    qsizetype offset = 0;     ///< Where the line starts.
    qsizetype blockCount = 0; ///< How many blocks the text before it gives.
};

// Appends the blocks of `text` to `blocks`. `restart` ends at the last line
// start, relative to `text`, where nothing before looked past it: after a
// blank line, after a closed fence, or after a rule or heading line that
// holds no "|" and so never read the line below, each ended by its "\n"; or
// at the start of an item's first line, which ends what came before. Text
// appended later cannot change what lies before it.
void appendBlocks(QStringView text, QList<MarkdownBlock>& blocks, RestartPoint& restart) {
    // About one block for every hundred characters of a typical reply.
    blocks.reserve(blocks.size() + text.size() / 96 + 1);
    const qsizetype firstBlock = blocks.size();
    PendingBlock pending;
    const auto append = [&blocks, &pending](MarkdownBlock::Kind kind) {
        pending.flush(blocks);
        blocks.append(MarkdownBlock{freshBlockId(), std::move(kind)});
    };
    const auto restartAt = [&](qsizetype offset) {
        if (offset >= 0)
            restart = {offset, blocks.size() - firstBlock};
    };

    for (qsizetype start = 0; start >= 0;) {
        const Line line = lineAt(text, start);
        const QStringView t = trimmed(line.text);

        if (const std::optional<Fence> fence = openingFence(t)) {
            const QStringView language = t.sliced(fence->length);
            // The code runs up to the closing fence's line, or to the end.
            const qsizetype codeStart = line.next;
            qsizetype codeEnd = -1;
            start = -1;
            for (qsizetype next = line.next; next >= 0;) {
                const Line codeLine = lineAt(text, next);
                if (closesFence(trimmed(codeLine.text), *fence)) {
                    start = codeLine.next;
                    break;
                }
                codeEnd = codeLine.text.data() - text.data() + codeLine.text.size();
                next = codeLine.next;
            }
            append(MarkdownBlock::CodeBlock{
                codeEnd < 0 ? QString() : codeLines(text, codeStart, codeEnd),
                language.isEmpty() ? std::nullopt : std::optional(language.toString())});
            restartAt(start);
            continue;
        }

        if (isHorizontalRule(t)) {
            append(MarkdownBlock::HorizontalRule{});
            start = line.next;
            restartAt(start);
            continue;
        }

        if (line.next >= 0 && line.hasBar) {
            const Line separator = lineAt(text, line.next);
            if (isTableSeparator(trimmed(separator.text))) {
                QVarLengthArray<QStringView, 16> rows;
                start = separator.next;
                while (start >= 0) {
                    const Line rowLine = lineAt(text, start);
                    if (!rowLine.hasBar)
                        break;
                    rows.append(trimmed(rowLine.text));
                    start = rowLine.next;
                }
                MarkdownBlock::Table table{tableCells(t), {}};
                table.rows.reserve(rows.size());
                for (const QStringView row : rows)
                    table.rows.append(tableCells(row));
                append(std::move(table));
                continue;
            }
        }

        if (t.startsWith(u'>')) {
            PendingLines quoteLines;
            for (Line quoteLine = line;;) {
                QStringView quoted = trimmed(quoteLine.text);
                if (!quoted.startsWith(u'>')) {
                    start = quoteLine.text.data() - text.data();
                    break;
                }
                quoted = quoted.sliced(1);
                quoteLines.append(quoted.sliced(leadingSpaces(quoted)));
                start = quoteLine.next;
                if (start < 0)
                    break;
                quoteLine = lineAt(text, start);
            }
            append(MarkdownBlock::Blockquote{joined(quoteLines, u' ')});
            continue;
        }

        if (auto heading = parseHeading(t)) {
            append(std::move(*heading));
            start = line.next;
            // A line with a "|" read the line below it, looking for a table.
            if (!line.hasBar)
                restartAt(start);
            continue;
        }

        std::optional<ItemStart> item = parseBullet(line.text);
        if (!item)
            item = parseOrderedItem(line.text);
        if (item) {
            pending.flush(blocks);
            // Whatever came before ended here: however this line goes on, it
            // stays an item or becomes a rule or a table's header. Only a
            // line above with a "|" (a table's header or row) could still
            // take it in, while it is unfinished.
            if (line.next >= 0 || !previousLineHasBar(text, start))
                restartAt(start);
            pending.lines.append(item->text);
            pending.item = std::move(item);
        } else if (t.isEmpty()) {
            pending.flush(blocks);
            restartAt(line.next);
        } else if (pending.takesLines()) {
            // A wrapped item's next line joins it, indented or not.
            pending.lines.append(t);
        } else {
            pending.flush(blocks);
            pending.lines.append(t);
        }
        start = line.next;
    }
    pending.flush(blocks);
}

} // namespace

QList<MarkdownBlock> parseMarkdownBlocks(QStringView text) {
    QList<MarkdownBlock> blocks;
    RestartPoint unused;
    appendBlocks(text, blocks, unused);
    return blocks;
}

const QList<MarkdownBlock>& MarkdownBlockStream::read(const QString& text) {
    const bool extends = text.size() >= m_restart &&
                         QStringView(text).first(m_restart) == QStringView(m_text).first(m_restart);
    if (!extends) {
        m_restart = 0;
        m_settledCount = 0;
    }
    m_keptCount = m_settledCount;
    m_blocks.resize(m_settledCount);
    RestartPoint restart;
    appendBlocks(QStringView(text).sliced(m_restart), m_blocks, restart);
    m_restart += restart.offset;
    m_settledCount += restart.blockCount;
    m_text = text;
    return m_blocks;
}

} // namespace Orv
