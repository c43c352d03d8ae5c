// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/MarkdownBlockParser.h"

#include <QChar>
#include <QRandomGenerator>

#include <array>
#include <random>
#include <utility>

namespace Orv {

namespace {

using Lines = QList<QStringView>;

// Space separators (Unicode Zs) and the tab; line ends are never horizontal.
bool isHorizontalWhitespace(QChar c) {
    // ASCII is settled without a category lookup. A carriage return is not whitespace here, so
    // trimmed() leaves one that stands inside a line's text.
    const char16_t unit = c.unicode();
    if (unit < 0x80)
        return unit == u' ' || unit == u'\t';
    return c.category() == QChar::Separator_Space;
}

// Returns a view into the same text, with no copy; a line of whitespace only gives an empty view.
QStringView trimmed(QStringView line) {
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isHorizontalWhitespace(line[begin]))
        ++begin;
    while (end > begin && isHorizontalWhitespace(line[end - 1]))
        --end;
    return line.sliced(begin, end - begin);
}

// The lines are views into `text`, which must outlive them. The result has at least one line:
// empty text gives one empty line, and "a\r\nb\n" gives "a", "b" and "".
Lines splitLines(QStringView text) {
    Lines lines;
    // A guess at the line length that sets the capacity only; longer or shorter lines still split
    // correctly.
    lines.reserve(text.size() / 40 + 1);
    qsizetype start = 0;
    for (;;) {
        const qsizetype feed = text.indexOf(u'\n', start);
        if (feed < 0) {
            lines.append(text.sliced(start));
            return lines;
        }
        qsizetype end = feed;
        // Text pasted from elsewhere may end its lines with "\r\n".
        if (end > start && text[end - 1] == u'\r')
            --end;
        lines.append(text.sliced(start, end - start));
        start = feed + 1;
    }
}

// Counts plain spaces only. A tab adds no list depth, and a tab before a list marker keeps the
// line from being read as a list item.
qsizetype leadingSpaces(QStringView line) {
    qsizetype count = 0;
    while (count < line.size() && line[count] == u' ')
        ++count;
    return count;
}

// A random (version 4) UUID. QUuid::createUuid() asks the system for every id,
// which costs more than parsing a block; each thread instead seeds a generator
// of its own from the system once. Ids only tell blocks apart, so a fast
// generator with a random seed is enough.
QUuid freshBlockId() {
    thread_local std::mt19937_64 generator = [] {
        std::array<quint32, 8> seed;
        QRandomGenerator::system()->fillRange(seed.data(), seed.size());
        std::seed_seq sequence(seed.begin(), seed.end());
        return std::mt19937_64(sequence);
    }();
    const quint64 high = generator();
    const quint64 low = generator();
    const auto byte = [](quint64 bits, int index) { return uchar(bits >> (8 * index)); };
    // The masks set the fixed bits of the UUID: 0x4000 puts 4 in the version nibble, and 0x80 over
    // six kept bits marks the variant. The remaining 122 bits are random.
    return QUuid(uint(high >> 32), ushort(high >> 16), ushort((high & 0x0fff) | 0x4000),
                 uchar((byte(low, 7) & 0x3f) | 0x80), byte(low, 6), byte(low, 5), byte(low, 4),
                 byte(low, 3), byte(low, 2), byte(low, 1), byte(low, 0));
}

bool isFenceLine(QStringView trimmedLine) {
    return trimmedLine.startsWith(u"```");
}

// Empties `pendingParagraph` as it moves the text out, so a second call in a row adds nothing and
// callers need not check first.
void flushParagraph(QString& pendingParagraph, QList<MarkdownBlock>& blocks) {
    if (pendingParagraph.isEmpty())
        return;
    blocks.append({freshBlockId(), MarkdownBlock::Paragraph{std::exchange(pendingParagraph, {})}});
}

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
        // Spaces are not counted, so the length test at the top is only an early exit: "- -" is
        // three units long but has two marks and fails here, while "- - -" passes.
        ++count;
    }
    return count >= 3;
}

// Both a bar and a dash are required, so a plain "---" stays a rule and "|" alone is no separator.
// Colons are accepted, as in ":--|--:", but nothing is read from them.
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

// One outer bar at each end is dropped before the split, so "| a | b |" and "a | b" both give "a"
// and "b". An empty cell inside is kept: "a||b" gives three cells.
QStringList tableCells(QStringView t) {
    if (t.startsWith(u'|'))
        t = t.sliced(1);
    if (t.endsWith(u'|'))
        t.chop(1);
    QStringList cells;
    qsizetype start = 0;
    for (;;) {
        const qsizetype bar = t.indexOf(u'|', start);
        const qsizetype end = bar < 0 ? t.size() : bar;
        cells.append(trimmed(t.sliced(start, end - start)).toString());
        if (bar < 0)
            return cells;
        start = bar + 1;
    }
}

// "## Title ##" gives level 2 and "Title". "#Title" has no space after the hashes and seven hashes
// are too many, so both are left for the parser's later tests.
std::optional<MarkdownBlock::Heading> parseHeading(QStringView t) {
    qsizetype level = 0;
    while (level < t.size() && t[level] == u'#')
        ++level;
    if (level == 0 || level > 6)
        return std::nullopt;
    QStringView rest = t.sliced(level);
    if (rest.isEmpty() || rest.front() != u' ')
        return std::nullopt;
    const auto isHashOrSpace = [](QChar c) { return c == u'#' || c == u' '; };
    // Closing hashes go, and with them any hashes the text itself begins or ends with.
    while (!rest.isEmpty() && isHashOrSpace(rest.front()))
        rest = rest.sliced(1);
    while (!rest.isEmpty() && isHashOrSpace(rest.back()))
        rest.chop(1);
    // A line such as "# #" has no text left and is no heading; it ends up as paragraph text.
    if (rest.isEmpty())
        return std::nullopt;
    return MarkdownBlock::Heading{rest.toString(), int(level)};
}

// Takes the untrimmed line, because the indent gives the depth: four spaces before "- x" give
// depth 2, three give depth 1 by integer division.
std::optional<MarkdownBlock::Bullet> parseBullet(QStringView line) {
    const qsizetype indent = leadingSpaces(line);
    const QStringView rest = line.sliced(indent);
    if (rest.size() < 2 || rest[1] != u' ')
        return std::nullopt;
    if (rest[0] != u'-' && rest[0] != u'*' && rest[0] != u'+')
        return std::nullopt;
    return MarkdownBlock::Bullet{rest.sliced(2).toString(), QStringLiteral("•"), int(indent / 2)};
}

// Any numeric character counts (Unicode Nd, Nl and No), including those outside
// the basic plane.
qsizetype numericPrefixLength(QStringView text) {
    // The length is in UTF-16 units, as the caller slices with it, so a numeral stored as a
    // surrogate pair adds two. An unpaired surrogate is not a number and ends the prefix.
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

std::optional<MarkdownBlock::Bullet> parseOrderedItem(QStringView line) {
    const qsizetype indent = leadingSpaces(line);
    const QStringView rest = line.sliced(indent);
    const qsizetype digits = numericPrefixLength(rest);
    // The size test comes before the two index reads and keeps them in range. "12. x" has two
    // digits and gives the marker "12." and the text "x"; "12.x" fails for want of the space.
    if (digits == 0 || rest.size() < digits + 2 || rest[digits] != u'.' || rest[digits + 1] != u' ')
        return std::nullopt;
    return MarkdownBlock::Bullet{rest.sliced(digits + 2).toString(),
                                 rest.first(digits + 1).toString(), int(indent / 2)};
}

// Puts a line feed between lines but not after the last; an empty range gives an empty string.
QString joinLines(const Lines& lines, qsizetype from, qsizetype to) {
    QString joined;
    for (qsizetype index = from; index < to; ++index) {
        if (index > from)
            joined += u'\n';
        joined += lines[index];
    }
    return joined;
}

} // namespace

// Reads the lines once from top to bottom, testing each against the block kinds in a fixed order,
// where the first match wins. Fences come first, so nothing inside code is read as markup. Fences,
// tables and quotes move `index` past all their lines and continue; the others take one line. Text
// that matches nothing gathers in `pendingParagraph` until another block, a blank line or the end
// flushes it.
QList<MarkdownBlock> parseMarkdownBlocks(QStringView text) {
    const Lines lines = splitLines(text);
    QList<MarkdownBlock> blocks;
    blocks.reserve(lines.size() / 2 + 1);
    QString pendingParagraph;
    // Flushing first keeps the order of the text: the paragraph gathered above this block must
    // enter the list before it.
    const auto append = [&blocks, &pendingParagraph](MarkdownBlock::Kind kind) {
        flushParagraph(pendingParagraph, blocks);
        blocks.append({freshBlockId(), std::move(kind)});
    };

    qsizetype index = 0;
    while (index < lines.size()) {
        const QStringView line = lines[index];
        const QStringView t = trimmed(line);

        if (isFenceLine(t)) {
            const QStringView language = t.sliced(3);
            const qsizetype first = index + 1;
            qsizetype closing = first;
            while (closing < lines.size() && !isFenceLine(trimmed(lines[closing])))
                ++closing;
            // The code is joined from the untrimmed lines, so its indentation survives. If the
            // opening fence is the last line, the range is empty and so is the code.
            append(MarkdownBlock::CodeBlock{
                joinLines(lines, first, closing),
                language.isEmpty() ? std::nullopt : std::optional(language.toString())});
            // Skips the closing fence. Without one, `index` becomes one more than the line count,
            // which the loop condition still handles.
            index = closing + 1;
            continue;
        }

        // Must come before the bullet test, which would take "* * *" as a bullet with the text "*
        // *".
        if (isHorizontalRule(t)) {
            append(MarkdownBlock::HorizontalRule{});
            ++index;
            continue;
        }

        // Looks one line ahead, so the bounds test has to come first. The header needs a bar of
        // its own; otherwise a paragraph line above a separator would start a table.
        if (index + 1 < lines.size() && isTableSeparator(trimmed(lines[index + 1])) &&
            t.contains(u'|')) {
            MarkdownBlock::Table table{tableCells(t), {}};
            index += 2;
            for (; index < lines.size(); ++index) {
                const QStringView row = trimmed(lines[index]);
                // The line that ends the table is not consumed; the main loop reads it next as a
                // block of its own.
                if (!row.contains(u'|'))
                    break;
                table.rows.append(tableCells(row));
            }
            append(std::move(table));
            continue;
        }

        if (t.startsWith(u'>')) {
            QString quote;
            for (qsizetype first = index; index < lines.size(); ++index) {
                QStringView quoted = trimmed(lines[index]);
                if (!quoted.startsWith(u'>'))
                    break;
                quoted = quoted.sliced(1);
                // Only one ">" is taken off each line, so ">> a" keeps the inner one as text.
                // Lines are joined by a space: "> a" and "> b" give "a b".
                quoted = quoted.sliced(leadingSpaces(quoted));
                if (index > first)
                    quote += u' ';
                quote += quoted;
            }
            append(MarkdownBlock::Blockquote{quote});
            continue;
        }

        // Headings are read from the trimmed line, list items from the raw one, whose leading
        // spaces carry the depth.
        if (auto heading = parseHeading(t)) {
            append(std::move(*heading));
        } else if (auto bullet = parseBullet(line)) {
            append(std::move(*bullet));
        } else if (auto item = parseOrderedItem(line)) {
            append(std::move(*item));
        } else if (t.isEmpty()) {
            flushParagraph(pendingParagraph, blocks);
        } else {
            // Lines of one paragraph run together with a single space, so a line feed in the
            // source is no break in the block.
            if (!pendingParagraph.isEmpty())
                pendingParagraph += u' ';
            pendingParagraph += t;
        }
        ++index;
    }
    // A text that ends without a blank line still holds its last paragraph here.
    flushParagraph(pendingParagraph, blocks);
    return blocks;
}

} // namespace Orv
