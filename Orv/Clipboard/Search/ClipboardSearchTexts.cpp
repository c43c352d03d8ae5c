// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Search/ClipboardSearchTexts.h"

#include <QSet>

namespace Orv {

namespace {

// Caches by entry id what clipboard search needs of each text, and remembers which positions the
// last typed needle matched. The folded and title methods look under the mutex, compute with the
// lock released and then store the value through a second cachedFor. A search asks candidates for
// the positions to test and calls contains on them; keepOnly and rememberMatches then leave the
// state for the next key. A cached record counts as current while its kind and source text still
// equal the entry's.
bool sameSource(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (!a || !b)
        return !a && !b;
    if (a->size() != b->size())
        return false;
    // Copies of one history keep sharing the text's storage.
    return a->constData() == b->constData() || *a == *b;
}

} // namespace

QString ClipboardSearchTexts::fold(const QString& text) {
    return text.toLower().normalized(QString::NormalizationForm_C);
}

ClipboardSearchTexts::Cached& ClipboardSearchTexts::cachedFor(const ClipboardEntry& entry) {
    auto found = m_cached.find(entry.id);
    if (found != m_cached.end() && found->kind == entry.kind &&
        sameSource(found->source, entry.text))
        return *found;
    // Inserting under an id already present replaces the record, so a folded text and title made
    // from the old source go together. The reference is good only under the lock, as a later
    // insert can move the records.
    return *m_cached.insert(entry.id, Cached{entry.kind, entry.text, std::nullopt, std::nullopt});
}

std::optional<ClipboardSearchTexts::Folded>
ClipboardSearchTexts::folded(const ClipboardEntry& entry) {
    if (!entry.text)
        return std::nullopt;
    {
        const QMutexLocker locker(&m_mutex);
        if (const std::optional<Folded>& folded = cachedFor(entry).folded)
            return folded;
    }
    Folded folded{fold(*entry.text), nullptr};
    if (folded.text.size() >= TextGrams::minimumTextLength)
        folded.grams = std::make_shared<const TextGrams>(folded.text);
    // Looked up afresh, since the record may have been removed or replaced while unlocked. Two
    // threads folding the same text store equal values.
    const QMutexLocker locker(&m_mutex);
    cachedFor(entry).folded = folded;
    return folded;
}

std::optional<QString> ClipboardSearchTexts::foldedText(const ClipboardEntry& entry) {
    std::optional<Folded> made = folded(entry);
    if (!made)
        return std::nullopt;
    return std::move(made->text);
}

bool ClipboardSearchTexts::contains(const ClipboardEntry& entry, const QString& needle) {
    const std::optional<Folded> made = folded(entry);
    // A short text has no grams and goes straight to the full comparison below.
    if (!made || (made->grams && !made->grams->mayContain(needle)))
        return false;
    return made->text.contains(needle);
}

QString ClipboardSearchTexts::title(const ClipboardEntry& entry) {
    // An image's title names no file: nothing worth keeping.
    if (!entry.text)
        return entry.displayTitle();
    {
        const QMutexLocker locker(&m_mutex);
        if (const std::optional<QString>& title = cachedFor(entry).title)
            return *title;
    }
    QString title = entry.displayTitle();
    const QMutexLocker locker(&m_mutex);
    cachedFor(entry).title = title;
    return title;
}

void ClipboardSearchTexts::keepOnly(const QList<ClipboardEntry>& entries) {
    QSet<QUuid> ids;
    ids.reserve(entries.size());
    for (const ClipboardEntry& entry : entries)
        ids.insert(entry.id);
    const QMutexLocker locker(&m_mutex);
    // Matches are positions, so they mean nothing for a list with other storage.
    if (m_lastMatches && m_lastMatches->entries.constData() != entries.constData())
        m_lastMatches.reset();
    m_cached.removeIf([&ids](const auto& item) { return !ids.contains(item.key()); });
}

std::optional<QList<qsizetype>>
ClipboardSearchTexts::candidates(const QList<ClipboardEntry>& entries, const QString& needle) {
    const QMutexLocker locker(&m_mutex);
    // An entry containing "clip" also contains "cl", so going from "cl" to "clip" reuses the
    // matches, while going back to "c" returns none and all entries are tested.
    if (!m_lastMatches || m_lastMatches->entries.constData() != entries.constData() ||
        m_lastMatches->entries.size() != entries.size() || !needle.contains(m_lastMatches->needle))
        return std::nullopt;
    return m_lastMatches->matched;
}

void ClipboardSearchTexts::rememberMatches(const QList<ClipboardEntry>& entries,
                                           const QString& needle, QList<qsizetype> matched) {
    const QMutexLocker locker(&m_mutex);
    m_lastMatches = Matches{entries, needle, std::move(matched)};
}

} // namespace Orv
