// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ContactRecord.h"

#include <QStringList>
#include <QStringView>

#include <span>

namespace Orv {

/// Which contacts a typed name finds: every word of the query begins a word
/// of the contact's given, middle or family name, nickname or organisation,
/// ignoring letter case and accents ("jose" finds "José"). The query is
/// matched as words, never as a pattern. Any thread.
class ContactNameMatcher {
public:
    /// Prepares `query`; a query without words matches nothing.
    explicit ContactNameMatcher(const QString& query);

    bool matches(const ContactRecord& contact) const;

    /// The same, over `nameWords` worked out beforehand (a store keeps them
    /// with its parsed cards).
    bool matchesWords(std::span<const QStringView> nameWords) const;

    /// The folded words of a contact's names, nickname and organisation.
    static QStringList nameWords(const ContactRecord& contact);

    /// `text` in the form words are compared in: decomposed, without marks,
    /// lower case.
    static QString folded(const QString& text);

private:
    QStringList m_words;
};

} // namespace Orv
