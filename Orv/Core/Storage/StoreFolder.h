// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace Orv {

/// Where every store file lives: `$XDG_DATA_HOME/orv`, or `~/.local/share/orv`
/// when `XDG_DATA_HOME` is unset, empty or relative. The folder holds the
/// user's own data, so it is kept private (mode 0700). Main thread.
class StoreFolder {
public:
    /// The folder's path, created when missing (with every missing parent,
    /// each with mode 0700) and made private when an existing folder is
    /// looser. None when it is a symbolic link, not a folder, not the current
    /// user's or cannot be created; that is logged once per folder.
    static std::optional<QString> ensure();

    /// The folder `name` inside the store folder, made as `ensure` makes the
    /// store folder and refused alike (said once per folder): for stores
    /// that keep files of their own beside their file.
    static std::optional<QString> ensureSubfolder(QStringView name);

    /// `fileName` inside the folder, which `ensure` creates on the way; the
    /// path is answered also when the folder could not be made private.
    static QString filePath(QStringView fileName);
};

} // namespace Orv
