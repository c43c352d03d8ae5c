// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

/// Folders that only the current user may enter. Main thread.
class PrivateFolder {
public:
    /// Creates `path` when missing, with every missing parent, each with mode
    /// 0700. An existing folder (or a link) is left as it is; a failure is not
    /// reported (what is later written there then fails).
    static void create(const QString& path);

    /// `create`, then checks that `path` is a real folder (not a symbolic
    /// link) owned by the current user, and takes every permission of group
    /// and others away from it (mode 0700). False, changing nothing, when it
    /// is not, or when its mode cannot be changed.
    static bool ensureExclusive(const QString& path);
};

} // namespace Orv
