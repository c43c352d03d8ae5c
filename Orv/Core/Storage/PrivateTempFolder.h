// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace Orv {

/// Where Orv keeps short-lived files of its own, such as pasted images:
/// `$XDG_RUNTIME_DIR/orv`, or `$XDG_CACHE_HOME/orv` (by default
/// `~/.cache/orv`) when `XDG_RUNTIME_DIR` is unset, empty or relative. Never
/// the shared /tmp: what is kept there is the user's own. Main thread.
class PrivateTempFolder {
public:
    /// The folder's path, created when missing and made private (mode 0700)
    /// when it is looser; none when it is not a folder of the current user.
    static std::optional<QString> ensure();

    /// The folder's path, as `ensure` would give it, without making or
    /// checking it: for naming the folder in a message.
    static QString path();
};

} // namespace Orv
