// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace Orv {

/// When the file or folder at `path` was last used: its access time when the
/// file system reports one, else its modification time, else its birth time,
/// else none. Symbolic links are followed. None when the path cannot be
/// examined. The date is in UTC. Any thread.
std::optional<QDateTime> lastUsedDate(const QString& path);

/// When the file or folder at `path` was last read or changed: its access
/// time when the file system reports one, else its modification time, else
/// none (the birth time is not looked at). Symbolic links are followed. None
/// when the path cannot be examined. In UTC. Any thread.
std::optional<QDateTime> lastAccessOrModificationDate(const QString& path);

} // namespace Orv
