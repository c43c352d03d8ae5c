// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Clipboard/History/ClipboardEntry.h"
#include "Clipboard/Search/TextGrams.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

namespace Orv {

/// What the Clipboard mode's search reads of each entry, made once per entry
/// and kept by id: its text folded for matching (with the `TextGrams` of a
/// long one, so a text that lacks the needle is not read) and its display
/// title. A
/// history holds texts of megabytes; typing in the mode must not fold or
/// trim them again at every key. An entry whose text changed under the same
/// id is made again.
///
/// Thread-safe: the mode's searches use it on worker threads. Texts are
/// folded outside the lock, so a search never waits for another's folding.
class ClipboardSearchTexts {
public:
    /// The form both the typed text and the entries' texts are compared in:
    /// lower case, Unicode normalization form C.
    static QString fold(const QString& text);

    /// `entry`'s text folded; none when it has no text.
    std::optional<QString> foldedText(const ClipboardEntry& entry);

    /// Whether `entry`'s folded text contains `needle` (folded, not empty).
    /// A long text is read only when its `TextGrams` say it may hold the
    /// needle; both are made once, with the folded text.
    bool contains(const ClipboardEntry& entry, const QString& needle);

    /// `entry.displayTitle()`.
    QString title(const ClipboardEntry& entry);

    /// Forgets every entry whose id is not among `entries`.
    void keepOnly(const QList<ClipboardEntry>& entries);

    /// The positions in `entries` that can still contain `needle` (folded,
    /// not empty): those that contained the last needle remembered for this
    /// very list, when `needle` contains that needle, as each typed letter
    /// does. None when every entry must be tested.
    std::optional<QList<qsizetype>> candidates(const QList<ClipboardEntry>& entries,
                                               const QString& needle);

    /// Remembers that the positions `matched` of `entries` contain `needle`.
    void rememberMatches(const QList<ClipboardEntry>& entries, const QString& needle,
                         QList<qsizetype> matched);

private:
    struct Folded {
        QString text;
        // Only for texts of `TextGrams::minimumTextLength` and more.
        std::shared_ptr<const TextGrams> grams;
    };
    struct Cached {
        ClipboardEntry::Kind kind;
        // The text the values below were made from; it shares the entry's
        // storage, so an unchanged text is recognised without reading it.
        std::optional<QString> source;
        std::optional<Folded> folded;
        std::optional<QString> title;
    };

    // `entry`'s text folded, with its runs when it is long; none when it has
    // no text. Made outside the lock.
    std::optional<Folded> folded(const ClipboardEntry& entry);

    // The cache's record of `entry`, made afresh when its text changed.
    // Called with the lock held.
    Cached& cachedFor(const ClipboardEntry& entry);

    struct Matches {
        // Held, so that its storage, by which a later list is recognised as
        // the same, cannot be reused by another.
        QList<ClipboardEntry> entries;
        QString needle;
        QList<qsizetype> matched;
    };

    QMutex m_mutex;
    QHash<QUuid, Cached> m_cached;
    std::optional<Matches> m_lastMatches;
};

} // namespace Orv
