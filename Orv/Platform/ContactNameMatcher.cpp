// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/ContactNameMatcher.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Orv {

namespace {

// Cuts the query and the contact's fields into folded words with one shared routine, then requires
// each query word to be a prefix of some name word. The query is split once, on construction.
// `matches` splits the contact on each call, while `matchesWords` takes words split earlier; these
// must come from `nameWords`, because the comparison itself folds nothing.
QStringList wordsOf(const QString& text) {
    QStringList words;
    const QString folded = ContactNameMatcher::folded(text);
    qsizetype start = -1;
    // Runs one step past the end, where `inWord` is false, so that a word reaching the end is
    // closed too: "ann-li" gives "ann" (0 to 3) and "li" (4 to 6).
    for (qsizetype at = 0; at <= folded.size(); ++at) {
        const bool inWord = at < folded.size() && folded[at].isLetterOrNumber();
        if (inWord && start < 0) {
            start = at;
        } else if (!inWord && start >= 0) {
            words << folded.sliced(start, at - start);
            start = -1;
        }
    }
    return words;
}

} // namespace

ContactNameMatcher::ContactNameMatcher(const QString& query)
    : m_words(wordsOf(query)) {}

QString ContactNameMatcher::folded(const QString& text) {
    // Decomposing splits "é" into "e" and a combining accent, which the loop then drops.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
            category != QChar::Mark_Enclosing)
            result += c;
    }
    return result.toLower();
}

QStringList ContactNameMatcher::nameWords(const ContactRecord& contact) {
    QStringList names;
    for (const QString* field : {&contact.givenName, &contact.middleName, &contact.familyName,
                                 &contact.nickname, &contact.organizationName})
        names << wordsOf(*field);
    return names;
}

bool ContactNameMatcher::matches(const ContactRecord& contact) const {
    const QStringList words = nameWords(contact);
    const std::vector<QStringView> views(words.begin(), words.end());
    return matchesWords(views);
}

bool ContactNameMatcher::matchesWords(std::span<const QStringView> names) const {
    // `all_of` over no words is true, so without this an empty query would match every contact.
    if (m_words.isEmpty())
        return false;
    // Both sides are folded already, so a prefix is the same code units; a
    // store runs this over every card on each keystroke.
    return std::all_of(m_words.begin(), m_words.end(), [names](const QString& word) {
        return std::any_of(names.begin(), names.end(), [&word](QStringView name) {
            // The length test comes first so that `memcmp` never reads past a shorter name.
            return name.size() >= word.size() &&
                   std::memcmp(name.data(), word.constData(),
                               size_t(word.size()) * sizeof(QChar)) == 0;
        });
    });
}

} // namespace Orv
