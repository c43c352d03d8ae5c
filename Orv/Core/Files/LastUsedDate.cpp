// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Files/LastUsedDate.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace Orv {

namespace {

QDateTime fromTimestamp(const struct statx_timestamp& stamp) {
    return QDateTime::fromMSecsSinceEpoch(stamp.tv_sec * 1000 + stamp.tv_nsec / 1000000, Qt::UTC);
}

// The first of the times in `wanted` (access, modification, birth, in that
// order) that the file system has for `path`.
std::optional<QDateTime> firstKnownTime(const QString& path, unsigned int wanted) {
    if (path.isEmpty())
        return std::nullopt;
    // statx says which times the file system really has, so an absent time is
    // told apart from a zero one.
    struct statx info = {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, wanted, &info) != 0)
        return std::nullopt;
    const unsigned int known = info.stx_mask & wanted;
    if (known & STATX_ATIME)
        return fromTimestamp(info.stx_atime);
    if (known & STATX_MTIME)
        return fromTimestamp(info.stx_mtime);
    if (known & STATX_BTIME)
        return fromTimestamp(info.stx_btime);
    return std::nullopt;
}

} // namespace

std::optional<QDateTime> lastUsedDate(const QString& path) {
    return firstKnownTime(path, STATX_ATIME | STATX_MTIME | STATX_BTIME);
}

std::optional<QDateTime> lastAccessOrModificationDate(const QString& path) {
    return firstKnownTime(path, STATX_ATIME | STATX_MTIME);
}

} // namespace Orv
