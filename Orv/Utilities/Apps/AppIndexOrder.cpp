// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/AppIndexOrder.h"

#include <QCollator>
#include <QHash>

#include <algorithm>

namespace Orv {

// Orders application entries for the index and removes duplicates. Deduplication finishes by
// sorting what it kept, so both functions return the same order.
QList<AppEntry> sortAppEntries(QList<AppEntry> entries) {
    QCollator collator; // the current locale's
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(),
                     [&collator](const AppEntry& a, const AppEntry& b) {
                         if (a.lastUsedDate && b.lastUsedDate)
                             return *a.lastUsedDate > *b.lastUsedDate;
                         // Exactly one of the two has a date here, and that one goes first.
                         if (a.lastUsedDate || b.lastUsedDate)
                             return a.lastUsedDate.has_value();
                         return collator.compare(a.name, b.name) < 0;
                     });
    return entries;
}

QList<AppEntry> dedupeAppEntries(const QList<AppEntry>& entries) {
    const auto key = [](const AppEntry& entry) {
        // Only the first field present forms the key, so an entry with a bundle identifier is not
        // matched by its icon path or name.
        if (entry.bundleIdentifier)
            return *entry.bundleIdentifier;
        if (entry.iconPath)
            return *entry.iconPath;
        return entry.name.toLower();
    };
    const auto laterThan = [](const AppEntry& a, const AppEntry& b) {
        return a.lastUsedDate && (!b.lastUsedDate || *a.lastUsedDate > *b.lastUsedDate);
    };
    QList<AppEntry> kept;
    kept.reserve(entries.size());
    QHash<QString, qsizetype> indexByKey;
    indexByKey.reserve(entries.size());
    for (const AppEntry& entry : entries) {
        const QString entryKey = key(entry);
        const auto found = indexByKey.constFind(entryKey);
        if (found == indexByKey.cend()) {
            indexByKey.insert(entryKey, kept.size());
            kept.append(entry);
        } else if (laterThan(entry, kept[*found])) {
            // Replacing in place keeps the stored positions valid. For undated A, then B, then
            // dated A, the list goes from A, B to dated A, B, and the key of A still points to 0.
            kept[*found] = entry;
        }
    }
    return sortAppEntries(std::move(kept));
}

} // namespace Orv
