// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

class FileIndex;

/// The paths below `folder` that `index` finds for the query's `variants`,
/// asked one after another: each variant is asked for at most what is left
/// of `limit`, no variant is asked once `limit` paths are collected, and a
/// path found again keeps its first place. Blocks on the index; any thread.
QStringList collectIndexedPaths(const FileIndex& index, const QStringList& variants,
                                const QString& folder, int limit);

/// Of `paths`, the `keep` most recently used (`lastUsedDate`) that
/// `isSearchablePath` allows under `home` and that are not `excluded`,
/// newest first. Paths without a date come last, in their order; so do
/// paths of equal dates. Reads the file system; any thread.
QStringList mostRecentSearchablePaths(const QStringList& paths, const QString& home,
                                      const std::optional<QString>& excluded, int keep);

} // namespace Orv
