// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Matching/MatchIndex.h"

#include "Core/Matching/MatchText.h"
#include "Core/Matching/MatchTiers.h"

#include <QStringView>

#include <algorithm>
#include <cstring>
#include <span>

namespace Orv {

namespace {

// The bit of a code unit in a text's unit mask: every letter and digit of
// ASCII has its own, the other units share the rest. A text can hold a
// variant only when the variant's mask is within the text's.
std::uint64_t unitBit(char16_t unit) {
    // Bits 0-25 are the letters, 26-35 the digits, 36-47 the rest of ASCII and 48-63 everything
    // else. Capitals have no bits of their own because the texts are already in lower case.
    if (unit >= u'a' && unit <= u'z')
        return std::uint64_t(1) << (unit - u'a');
    if (unit >= u'0' && unit <= u'9')
        return std::uint64_t(1) << (26 + unit - u'0');
    // Shared bits can only let a text through needlessly, never rule out a real match: "-" is 45,
    // 45 % 12 is 9, so it takes bit 45 along with "9"-apart neighbours such as "!".
    if (unit < 0x80)
        return std::uint64_t(1) << (36 + unit % 12);
    return std::uint64_t(1) << (48 + unit % 16);
}

std::uint64_t unitMask(const char16_t* units, qsizetype length) {
    std::uint64_t mask = 0;
    for (qsizetype index = 0; index < length; ++index)
        mask |= unitBit(units[index]);
    return mask;
}

const char16_t* unitsOf(const QString& text) {
    return QStringView(text).utf16();
}

// Fit for equality only: `memcmp` compares bytes, so its sign would not give the order of the
// units.
bool sameUnits(const char16_t* a, const char16_t* b, qsizetype length) {
    return std::memcmp(a, b, size_t(length) * sizeof(char16_t)) == 0;
}

// Appends a flag per offset 0…length of a text with `characters`; answers
// where they begin, or -1 when every unit is a character (no flags needed).
std::int64_t appendBoundaries(std::vector<std::uint8_t>& flags,
                              const GraphemeBoundaries& characters, qsizetype length) {
    if (characters.count() == length)
        return -1;
    const auto start = std::int64_t(flags.size());
    flags.resize(flags.size() + size_t(length) + 1, 0);
    // Runs up to and including `count()`, whose start is the text's length, so the end is flagged
    // too. A flag emoji of 4 units and one character gives 1, 0, 0, 0, 1.
    for (qsizetype index = 0; index <= characters.count(); ++index)
        flags[size_t(start + characters.start(index))] = 1;
    return start;
}

} // namespace

// A query variant as the tiers see it; points into the MatchQuery.
struct MatchIndex::Variant {
    const char16_t* units;
    qsizetype length;
    qsizetype characters;
    std::uint64_t mask;

    // Named as in `MatchText`, so that MatchTiers can take either type as a query variant.
    qsizetype characterCount() const { return characters; }
};

// Gives a packed `Text` the comparisons the tiers ask for, without building a `MatchText` per row.
// It refers to the index's arrays, so it must not outlive the index, nor be kept while `prepare`
// still appends, which may move them.
class MatchIndex::TextView {
public:
    TextView(const MatchIndex& index, const Text& text)
        : m_index(index)
        , m_text(text)
        , m_units(index.m_units.data() + text.units) {}

    // A quick rejection: false proves there is no match, true only means the full comparisons are
    // worth making.
    friend bool mayHold(const TextView& text, const Variant& variant) {
        return (variant.mask & ~text.m_text.unitMask) == 0 &&
               variant.length <= qsizetype(text.m_text.length);
    }

    friend bool operator==(const TextView& text, const Variant& variant) {
        return qsizetype(text.m_text.length) == variant.length &&
               sameUnits(text.m_units, variant.units, variant.length);
    }

    bool hasPrefix(const Variant& prefix) const { return holdsAt(0, prefix); }

    bool hasWordWithPrefix(const Variant& prefix) const {
        // Two entries per word, its start and its end: "wi-fi" is stored as 0, 2, 3, 5.
        const std::uint32_t* range = m_index.m_wordRanges.data() + m_text.words;
        for (std::uint32_t word = 0; word < m_text.wordCount; ++word, range += 2) {
            const std::uint32_t start = range[0];
            // The length test keeps the match inside the word, so "wi-f" is no word prefix of
            // "wi-fi" although `hasPrefix` accepts it. Comparing the first unit avoids most calls
            // to `holdsAt`; it needs a non-empty prefix.
            if (qsizetype(range[1] - start) >= prefix.length && m_units[start] == prefix.units[0] &&
                holdsAt(start, prefix))
                return true;
        }
        return false;
    }

    bool acronymHasPrefix(const Variant& prefix) const {
        // The acronym has its own units and flags. Only the end needs a boundary check, since
        // offset 0 is always one.
        return prefix.length <= qsizetype(m_text.acronymLength) &&
               sameUnits(m_index.m_units.data() + m_text.acronym, prefix.units, prefix.length) &&
               isBoundary(m_text.acronymBoundaries, m_text.acronymLength, prefix.length);
    }

    bool contains(const Variant& needle) const {
        const QStringView text(m_units, m_text.length);
        const QStringView part(needle.units, needle.length);
        for (qsizetype found = text.indexOf(part); found >= 0;
             found = text.indexOf(part, found + 1)) {
            // A hit that cuts through a character does not count; the search resumes one unit
            // later, as a later or overlapping hit may fall on boundaries.
            if (isBoundary(found) && isBoundary(found + needle.length))
                return true;
        }
        return false;
    }

private:
    bool isBoundary(std::int64_t flags, std::uint32_t length, qsizetype offset) const {
        // Without flags each unit is a character, so any offset within the text is a boundary.
        if (flags < 0)
            return offset >= 0 && offset <= qsizetype(length);
        return m_index.m_boundaries[size_t(flags + offset)] != 0;
    }

    bool isBoundary(qsizetype offset) const {
        return isBoundary(m_text.boundaries, m_text.length, offset);
    }

    // Whether the text holds `part` at `offset`, both ends falling between
    // characters.
    bool holdsAt(qsizetype offset, const Variant& part) const {
        // The length test comes first because the later steps read the units and flags up to
        // `offset + part.length`.
        return offset + part.length <= qsizetype(m_text.length) &&
               sameUnits(m_units + offset, part.units, part.length) && isBoundary(offset) &&
               isBoundary(offset + part.length);
    }

    const MatchIndex& m_index;
    const Text& m_text;
    const char16_t* m_units;
};

MatchIndex::MatchIndex(const QStringList& titles, const QList<QStringList>& keywords) {
    m_titles.reserve(size_t(titles.size()));
    for (const QString& title : titles)
        m_titles.push_back(prepare(title));
    // Leaves `m_keywordStarts` empty, which `score` reads as no keywords for any row.
    if (keywords.isEmpty())
        return;
    m_keywordStarts.reserve(size_t(titles.size()) + 1);
    for (qsizetype row = 0; row < titles.size(); ++row) {
        m_keywordStarts.push_back(std::uint32_t(m_keywords.size()));
        // Rows past the end of `keywords` get an empty range; lists beyond the last title are
        // ignored.
        if (row < keywords.size()) {
            for (const QString& keyword : keywords.at(row))
                m_keywords.push_back(prepare(keyword));
        }
    }
    // Closes the last row's range, so row `i` runs from entry `i` to entry `i + 1`: lists of 2, 0
    // and 1 keywords give 0, 2, 2, 3.
    m_keywordStarts.push_back(std::uint32_t(m_keywords.size()));
}

// Appends one normalised text to the shared arrays and returns where its parts lie. The entry
// holds offsets rather than pointers because the vectors may move as later texts are added.
MatchIndex::Text MatchIndex::prepare(const QString& raw) {
    const MatchText prepared(raw);
    const QString& text = prepared.text();
    Text entry;
    entry.units = std::uint32_t(m_units.size());
    entry.length = std::uint32_t(text.size());
    m_units.insert(m_units.end(), unitsOf(text), unitsOf(text) + text.size());
    entry.unitMask = unitMask(unitsOf(text), text.size());

    const QString& acronym = prepared.acronym();
    entry.acronym = std::uint32_t(m_units.size());
    entry.acronymLength = std::uint32_t(acronym.size());
    m_units.insert(m_units.end(), unitsOf(acronym), unitsOf(acronym) + acronym.size());

    entry.words = std::uint32_t(m_wordRanges.size());
    for (QStringView word : prepared.words()) {
        // The word is a view into `text`, so the distance between the pointers is its offset.
        const auto start = std::uint32_t(word.utf16() - unitsOf(text));
        m_wordRanges.push_back(start);
        m_wordRanges.push_back(start + std::uint32_t(word.size()));
        ++entry.wordCount;
    }
    entry.boundaries = appendBoundaries(m_boundaries, prepared.characters(), text.size());
    entry.acronymBoundaries =
        appendBoundaries(m_boundaries, prepared.acronymCharacters(), acronym.size());
    return entry;
}

// Computes the masks and lengths once per search. The result borrows the query's strings, so
// `query` must outlive it.
std::vector<MatchIndex::Variant> MatchIndex::variantsOf(const MatchQuery& query) {
    std::vector<Variant> variants;
    variants.reserve(size_t(query.variants().size()));
    for (const MatchText& variant : query.variants()) {
        const QString& text = variant.text();
        variants.push_back({unitsOf(text), text.size(), variant.characterCount(),
                            unitMask(unitsOf(text), text.size())});
    }
    return variants;
}

double MatchIndex::score(const std::vector<Variant>& variants, qsizetype row) const {
    std::span<const Text> keywords;
    if (!m_keywordStarts.empty()) {
        // `row` must be from 0 to `size() - 1`; it is not checked.
        const std::uint32_t begin = m_keywordStarts[size_t(row)];
        keywords = std::span<const Text>(m_keywords.data() + begin,
                                         m_keywordStarts[size_t(row) + 1] - begin);
    }
    // The same tier code as `fuzzyScore` runs here over views, which keeps the two scores equal.
    return MatchTiers::rowScore(variants, TextView(*this, m_titles[size_t(row)]), keywords,
                                [this](const Text& keyword) { return TextView(*this, keyword); });
}

double MatchIndex::score(const MatchQuery& query, qsizetype row) const {
    // Rebuilds the variants on each call; `matches` builds them once for all rows.
    return score(variantsOf(query), row);
}

std::vector<IndexMatch> MatchIndex::matches(const MatchQuery& query) const {
    std::vector<IndexMatch> found;
    const std::vector<Variant> variants = variantsOf(query);
    if (variants.empty())
        return found;
    for (qsizetype row = 0; row < size(); ++row) {
        if (const double rowScore = score(variants, row); rowScore > 0)
            found.push_back({row, rowScore});
    }
    return found;
}

std::vector<IndexMatch> MatchIndex::ranked(const MatchQuery& query, qsizetype limit) const {
    std::vector<IndexMatch> found = matches(query);
    // Rows are distinct, so this order is total: no sort need be stable.
    const auto better = [](const IndexMatch& a, const IndexMatch& b) {
        // Two rows at 820, 2 and 5, come out as 2, then 5.
        return a.score != b.score ? a.score > b.score : a.row < b.row;
    };
    if (limit < 0 || limit >= qsizetype(found.size())) {
        std::sort(found.begin(), found.end(), better);
        return found;
    }
    // Orders only the first `limit` places; what lies behind them is in no set order and is cut
    // off next. A `limit` of 0 gives an empty list.
    std::partial_sort(found.begin(), found.begin() + limit, found.end(), better);
    found.resize(size_t(limit));
    return found;
}

} // namespace Orv
