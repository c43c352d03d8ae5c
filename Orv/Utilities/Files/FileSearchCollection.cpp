// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Files/FileSearchCollection.h"

#include "Core/Files/LastUsedDate.h"
#include "Platform/FileIndex.h"
#include "Utilities/Files/FileSearchPaths.h"

#include <QDir>
#include <QList>
#include <QSet>

#include <algorithm>
#include <utility>

namespace Orv {

// Gathers candidate paths from the index, then narrows them to the rows worth showing. The first
// function merges the variants' answers without duplicates, in the order found; the second
// filters, dates, sorts and cuts such a list.
QStringList collectIndexedPaths(const FileIndex& index, const QStringList& variants,
                                const QString& folder, int limit) {
    QStringList paths;
    QSet<QString> seen;
    for (const QString& variant : variants) {
        if (paths.size() >= limit)
            break;
        // With a limit of 200 and 150 paths collected, the next variant is asked for 50; if 20 of
        // those are repeats, the total is 180.
        const QStringList found = index.findByName(variant, folder, limit - int(paths.size()));
        for (const QString& path : found) {
            // The index never answers more than asked; the check keeps the
            // limit whatever an index does.
            if (paths.size() >= limit)
                break;
            if (!seen.contains(path)) {
                seen.insert(path);
                paths.append(path);
            }
        }
    }
    return paths;
}

QStringList mostRecentSearchablePaths(const QStringList& paths, const QString& home,
                                      const std::optional<QString>& excluded, int keep) {
    // Cleaned on both sides, so "/home/user/Documents/" and "/home/user/Documents" count as the
    // same folder.
    const QString cleanHome = QDir::cleanPath(home);
    const QString cleanExcluded = excluded ? QDir::cleanPath(*excluded) : QString();
    QList<std::pair<std::optional<QDateTime>, QString>> dated;
    for (const QString& path : paths) {
        // Filtering first spares the date lookup for paths that are dropped.
        if (!isSearchablePath(path, cleanHome) ||
            (excluded && QDir::cleanPath(path) == cleanExcluded))
            continue;
        dated.append({lastUsedDate(path), path});
    }
    // Newest first; a path without a date counts as older than any date.
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) {
        // Two undated paths, or two of equal date, are neither before the other, which the sort
        // needs to keep their order.
        return a.first && (!b.first || *a.first > *b.first);
    });
    QStringList kept;
    for (qsizetype i = 0; i < dated.size() && i < keep; ++i)
        kept.append(dated.at(i).second);
    return kept;
}

} // namespace Orv
