// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

/// Whether file search may offer the file or folder at `path` (absolute):
/// false for a path below a folder of caches, logs, containers, synced
/// storage, build output or `node_modules`; false for a hidden file or a
/// file below a hidden folder, counting only the components below `home`
/// for a path there (so `~/.cache`, `~/.local/…` and the trash never show);
/// false for a name beginning with "com.apple."; true otherwise. Pure; any
/// thread.
bool isSearchablePath(const QString& path, const QString& home);

/// Whether `path` lies in a folder of application data, caches, containers,
/// build output or `node_modules`, or its name begins with "com.apple.": such
/// a folder offered by name ranks far lower. Pure; any thread.
bool isNoisyPath(const QString& path);

} // namespace Orv
