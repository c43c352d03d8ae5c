// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Matching/MatchQuery.h"
#include "Core/Matching/MatchText.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The one matcher every result's relevance comes from. A score is one of a
// fixed set of tier values; titles outrank keywords, and keywords count only
// when the title does not match at all. Every function here is pure (the
// synonym table is built once, thread-safely) and may be called from any
// thread.

namespace Orv {

/// The values `fuzzyScore` answers with; no other value is produced.
namespace MatchTier {
/// The title equals the query.
inline constexpr double TitleExact = 1000;
/// The title begins with the query.
inline constexpr double TitlePrefix = 900;
/// A word of the title begins with the query.
inline constexpr double TitleWordPrefix = 820;
/// The title's acronym begins with the query (2 characters or more).
inline constexpr double TitleAcronym = 760;
/// The title contains the query (3 characters or more).
inline constexpr double TitleSubstring = 620;
/// A keyword equals the query.
inline constexpr double KeywordExact = 520;
/// A keyword begins with the query.
inline constexpr double KeywordPrefix = 460;
/// A word of a keyword begins with the query.
inline constexpr double KeywordWordPrefix = 420;
/// A keyword contains the query (3 characters or more).
inline constexpr double KeywordSubstring = 260;
/// No match.
inline constexpr double None = 0;
} // namespace MatchTier

/// The normal form every comparison uses: trimmed of white space and line
/// breaks at both ends, case folded (fully: "ß" folds to "ss"), diacritics
/// removed ("É" folds to "e"), lower case.
QString normalizeForMatching(QStringView text);

/// The words of `text`: the maximal runs of letters and numbers ("wi-fi"
/// gives "wi" and "fi"). Meant for normalised text, in which capitals do not
/// split words.
QStringList splitWords(QStringView text);

/// Whether `word` begins with `prefix`, comparing whole user-perceived
/// characters.
bool substringHasPrefix(QStringView word, QStringView prefix);

/// The English and Spanish folder words and their synonyms, keys and values
/// in normal form ("documents" lists "documentos").
const QHash<QString, QStringList>& querySynonyms();

/// The distinct, non-empty, normalised variants of `query`: its own normal
/// form first, then the synonyms of the whole normalised query in table
/// order. Empty for a blank query.
QStringList expandQuery(QStringView query);

/// The relevance of `title` and `keywords` for `query`: the best title tier
/// over the query's variants, or, only when no title tier matched, the best
/// keyword tier over every keyword and variant; 0 when nothing matches.
double fuzzyScore(QStringView query, QStringView title, const QStringList& keywords = {});

/// `fuzzyScore` for a prepared query and title; the keywords are normalised
/// only when the title does not match.
double fuzzyScore(const MatchQuery& query, const MatchText& title, const QStringList& keywords);

/// `fuzzyScore` with everything prepared.
double fuzzyScore(const MatchQuery& query, const MatchText& title,
                  const QList<MatchText>& keywords = {});

/// Whether a row matches well enough to be offered: the title scores 820 or
/// more (equal, prefix, word prefix), or any keyword matches (equal, prefix,
/// word prefix, or contains a query of 3 characters or more). A title that
/// matches only by acronym or substring is not strong.
bool isStrongMatch(QStringView query, QStringView title, const QStringList& keywords = {});

/// `isStrongMatch` with everything prepared.
bool isStrongMatch(const MatchQuery& query, const MatchText& title,
                   const QList<MatchText>& keywords = {});

} // namespace Orv
