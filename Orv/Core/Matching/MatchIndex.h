// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Matching/MatchQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace Orv {

/// One row of a `MatchIndex` that matched, with its `fuzzyScore`.
struct IndexMatch {
    /// The row's position in the list the index was built from.
    qsizetype row = 0;
    /// Its `fuzzyScore`; above 0.
    double score = 0;

    friend bool operator==(const IndexMatch&, const IndexMatch&) = default;
};

/// A provider's candidate list prepared once for matching: every title and
/// keyword in the matcher's normal form with its character boundaries,
/// words and acronym, packed into a few contiguous arrays.
///
/// A search then costs one pass over those arrays and no allocation per row;
/// a row whose text lacks a unit of the query is passed over at one compare.
/// Scores are exactly `fuzzyScore(query, title, keywords)` of the row.
/// Building normalises every text, so build it off the main thread when the
/// list changes, and keep it while the list stays. Immutable; any thread.
class MatchIndex {
public:
    /// An index of no rows.
    MatchIndex() = default;

    /// The rows `titles`; row `i` has the keywords `keywords[i]` when
    /// `keywords` has that many entries, else none.
    explicit MatchIndex(const QStringList& titles, const QList<QStringList>& keywords = {});

    /// The number of rows.
    qsizetype size() const { return qsizetype(m_titles.size()); }

    /// `fuzzyScore(query, title, keywords)` of row `row`.
    double score(const MatchQuery& query, qsizetype row) const;

    /// Every row that scores above 0, in row order.
    std::vector<IndexMatch> matches(const MatchQuery& query) const;

    /// The best `limit` rows of `matches`, best first: higher score first,
    /// then the earlier row (the order a stable sort by score gives). Only
    /// the rows returned are ordered; a negative `limit` returns them all.
    std::vector<IndexMatch> ranked(const MatchQuery& query, qsizetype limit = -1) const;

private:
    // One prepared text (a title or a keyword), as offsets into the arrays
    // below.
    struct Text {
        // Which code units occur in the text, one bit per group of units.
        std::uint64_t unitMask = 0;
        std::uint32_t units = 0;
        std::uint32_t length = 0;
        std::uint32_t acronym = 0;
        std::uint32_t acronymLength = 0;
        std::uint32_t words = 0;
        std::uint32_t wordCount = 0;
        // Into m_boundaries: a flag per offset 0…length; none (-1) while
        // every unit is a character.
        std::int64_t boundaries = -1;
        std::int64_t acronymBoundaries = -1;
    };

    // A Text with its arrays, as the tiers see it; a query variant as they
    // see it (see the source).
    class TextView;
    struct Variant;

    static std::vector<Variant> variantsOf(const MatchQuery& query);
    double score(const std::vector<Variant>& variants, qsizetype row) const;
    Text prepare(const QString& text);

    std::vector<char16_t> m_units;
    std::vector<std::uint32_t> m_wordRanges;
    std::vector<std::uint8_t> m_boundaries;
    std::vector<Text> m_titles;
    std::vector<Text> m_keywords;
    // Per row, where its keywords begin in m_keywords; one more entry than
    // rows. Empty when no row has keywords.
    std::vector<std::uint32_t> m_keywordStarts;
};

} // namespace Orv
