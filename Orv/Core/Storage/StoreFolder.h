// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

/// Where every store file lives: `$XDG_DATA_HOME/orv`, or `~/.local/share/orv`
/// when `XDG_DATA_HOME` is unset, empty or relative. Main thread.
class StoreFolder {
public:
    /// The folder's path. Creates it when missing, with every missing parent,
    /// each with mode 0700; a failure is ignored (the later writes then fail).
    /// An existing folder is left as it is.
    static QString ensure();

    /// `fileName` inside the folder, which `ensure` creates on the way.
    static QString filePath(QStringView fileName);
};

} // namespace Orv
