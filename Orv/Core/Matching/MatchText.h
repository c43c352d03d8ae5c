// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Matching/GraphemeBoundaries.h"

#include <QList>
#include <QString>

#include <utility>

namespace Orv {

/// A text in the matcher's normal form with what the score tiers look at
/// worked out once: its characters, its words and its acronym.
///
/// Building one normalises the text (`normalizeForMatching`). A text matched
/// again and again (an index's application names, a provider's fixed rows)
/// is worth keeping as a MatchText so that the work is not repeated per
/// search. All comparisons are by whole user-perceived characters.
/// Immutable; any thread.
class MatchText {
public:
    /// The empty text.
    MatchText() = default;

    /// `text` normalised and prepared.
    explicit MatchText(QStringView text);

    /// `normalized`, which must already be in normal form, prepared.
    static MatchText fromNormalized(QString normalized);

    /// The normal form.
    const QString& text() const { return m_text; }

    /// Whether the normal form is empty.
    bool isEmpty() const { return m_text.isEmpty(); }

    /// The number of user-perceived characters.
    qsizetype characterCount() const { return m_characters.count(); }

    /// Where the characters of `text()` begin.
    const GraphemeBoundaries& characters() const { return m_characters; }

    /// Where the characters of `acronym()` begin.
    const GraphemeBoundaries& acronymCharacters() const { return m_acronymCharacters; }

    /// The words: maximal runs of letters and numbers, as views into `text()`.
    QList<QStringView> words() const;

    /// The first character of every word, in order ("visual studio code"
    /// gives "vsc").
    const QString& acronym() const { return m_acronym; }

    /// Whether this text begins with `prefix`.
    bool hasPrefix(const MatchText& prefix) const;

    /// Whether some word of this text begins with `prefix`.
    bool hasWordWithPrefix(const MatchText& prefix) const;

    /// Whether the acronym begins with `prefix`.
    bool acronymHasPrefix(const MatchText& prefix) const;

    /// Whether `needle` occurs anywhere in this text.
    bool contains(const MatchText& needle) const;

    /// Equal when the normal forms are equal.
    friend bool operator==(const MatchText& a, const MatchText& b) { return a.m_text == b.m_text; }

private:
    void prepare();

    QString m_text;
    GraphemeBoundaries m_characters;
    // Start and end offsets of each word in m_text.
    QList<std::pair<qsizetype, qsizetype>> m_words;
    QString m_acronym;
    GraphemeBoundaries m_acronymCharacters;
};

} // namespace Orv
