// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Matching/FuzzyMatcher.h"

#include "Core/Matching/MatchTiers.h"

#include <algorithm>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

bool isAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// These two overloads let the templates below take keywords in either form: a ready `MatchText`
// passes through by reference, a plain string is prepared on the spot.
const MatchText& prepared(const MatchText& text) {
    return text;
}

MatchText prepared(const QString& text) {
    return MatchText(text);
}

// Keywords are prepared one at a time, only once the title has not matched.
template <typename Keywords>
double scoreAgainst(const MatchQuery& query, const MatchText& title, const Keywords& keywords) {
    // `decltype(auto)` keeps the reference the `MatchText` overload returns; plain `auto` would
    // copy each prepared keyword.
    return MatchTiers::rowScore(
        query.variants(), title, keywords,
        [](const auto& keyword) -> decltype(auto) { return prepared(keyword); });
}

template <typename Keywords>
bool isStrongAgainst(const MatchQuery& query, const MatchText& title, const Keywords& keywords) {
    if (query.isEmpty())
        return false;
    // The threshold is 820: "fi" against the title "wi-fi" is a word prefix and passes, while an
    // acronym (760) or substring (620) hit falls through to the keywords.
    if (MatchTiers::bestOverVariants(query.variants(), title, MatchTiers::titleTiers) >=
        MatchTier::TitleWordPrefix)
        return true;
    // One keyword at any tier is enough, so the scan stops at the first hit and leaves later
    // keywords unprepared.
    return std::any_of(keywords.begin(), keywords.end(), [&](const auto& keyword) {
        return MatchTiers::bestOverVariants(query.variants(), prepared(keyword),
                                            MatchTiers::keywordTiers) > MatchTier::None;
    });
}

} // namespace

QString normalizeForMatching(QStringView text) {
    const QStringView trimmed = text.trimmed();
    // ASCII has no accents and no special foldings, so lower case alone gives the same normal form
    // without the two normalisation passes.
    if (isAscii(trimmed))
        return trimmed.toString().toLower();
    // Upper then lower case folds fully ("ß" to "ss", "ς" to "σ"); the
    // decomposition separates accents from letters so they can be dropped.
    QString folded =
        trimmed.toString().toUpper().toLower().normalized(QString::NormalizationForm_D);
    // "É" has become "e" followed by U+0301 here; dropping the mark leaves "e".
    folded.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    // Composes again what the decomposition split but the filter kept, such as Hangul syllables.
    return folded.normalized(QString::NormalizationForm_C);
}

QStringList splitWords(QStringView text) {
    const MatchText prepared = MatchText::fromNormalized(text.toString());
    QStringList words;
    // The words are views into the local `prepared`, so each is copied before that goes away.
    for (QStringView word : prepared.words())
        words.append(word.toString());
    return words;
}

bool substringHasPrefix(QStringView word, QStringView prefix) {
    return MatchText::fromNormalized(word.toString())
        .hasPrefix(MatchText::fromNormalized(prefix.toString()));
}

const QHash<QString, QStringList>& querySynonyms() {
    // Synonyms are not followed further: "videos" lists "movies" but not "peliculas". Keys must be
    // in normal form to be found, which is why "música", folded to "musica", finds its entry.
    static const QHash<QString, QStringList> synonyms = {
        {u"music"_s, {u"musica"_s}},
        {u"musica"_s, {u"music"_s}},
        {u"documents"_s, {u"documentos"_s}},
        {u"documentos"_s, {u"documents"_s}},
        {u"downloads"_s, {u"descargas"_s}},
        {u"descargas"_s, {u"downloads"_s}},
        {u"desktop"_s, {u"escritorio"_s}},
        {u"escritorio"_s, {u"desktop"_s}},
        {u"pictures"_s, {u"imagenes"_s, u"fotos"_s, u"photos"_s}},
        {u"imagenes"_s, {u"pictures"_s, u"photos"_s}},
        {u"fotos"_s, {u"pictures"_s, u"photos"_s}},
        {u"photos"_s, {u"pictures"_s, u"imagenes"_s, u"fotos"_s}},
        {u"movies"_s, {u"peliculas"_s, u"videos"_s}},
        {u"peliculas"_s, {u"movies"_s, u"videos"_s}},
        {u"videos"_s, {u"movies"_s}},
        {u"applications"_s, {u"aplicaciones"_s, u"apps"_s}},
        {u"aplicaciones"_s, {u"applications"_s, u"apps"_s}},
        {u"apps"_s, {u"applications"_s, u"aplicaciones"_s}},
    };
    return synonyms;
}

QStringList expandQuery(QStringView query) {
    const QString base = normalizeForMatching(query);
    if (base.isEmpty())
        return {};
    QStringList variants{base};
    // The whole query is the key: "Documents" expands to "documents" and "documentos", while "my
    // documents" stays alone.
    const auto synonyms = querySynonyms().constFind(base);
    if (synonyms == querySynonyms().cend())
        return variants;
    // The table is in normal form already.
    for (const QString& synonym : *synonyms) {
        // Keeps the variants distinct even if an entry were to list its own key or repeat a word.
        if (!variants.contains(synonym))
            variants.append(synonym);
    }
    return variants;
}

double fuzzyScore(QStringView query, QStringView title, const QStringList& keywords) {
    // Prepares the query and title anew on each call; to score many rows, prepare the query once
    // and use the overloads below.
    return scoreAgainst(MatchQuery(query), MatchText(title), keywords);
}

double fuzzyScore(const MatchQuery& query, const MatchText& title, const QStringList& keywords) {
    return scoreAgainst(query, title, keywords);
}

double fuzzyScore(const MatchQuery& query, const MatchText& title,
                  const QList<MatchText>& keywords) {
    return scoreAgainst(query, title, keywords);
}

bool isStrongMatch(QStringView query, QStringView title, const QStringList& keywords) {
    return isStrongAgainst(MatchQuery(query), MatchText(title), keywords);
}

bool isStrongMatch(const MatchQuery& query, const MatchText& title,
                   const QList<MatchText>& keywords) {
    return isStrongAgainst(query, title, keywords);
}

} // namespace Orv
