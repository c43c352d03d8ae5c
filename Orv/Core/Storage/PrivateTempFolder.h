// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace Orv {

/// Where Orv keeps short-lived files of its own, such as pasted images:
/// `$XDG_RUNTIME_DIR/orv`, or `$XDG_CACHE_HOME/orv` (by default
/// `~/.cache/orv`) when `XDG_RUNTIME_DIR` is unset, empty or relative. Never
/// the shared /tmp: what is kept there is the user's own. Main thread.
///
/// A pasted image is handed to the command that gets the prompt, which may
/// read it later, so it is not deleted on submit; instead the first use of the
/// folder in a run deletes the pasted images older than a day (the cache
/// folder is never cleared by the session's end).
class PrivateTempFolder {
public:
    /// The folder's path, created when missing and made private (mode 0700)
    /// when it is looser; none when it is not a folder of the current user.
    /// The first call of a run for a folder removes its expired pasted images.
    static std::optional<QString> ensure();

    /// The folder's path, as `ensure` would give it, without making or
    /// checking it: for naming the folder in a message.
    static QString path();

    /// A new, unique name for a pasted image: "orv-paste-UUID.png".
    static QString newPastedImageName();

    /// Whether `fileName` has the form `newPastedImageName` gives.
    static bool isPastedImageName(QStringView fileName);

    /// Removes from `folder` the pasted images (regular files of this user
    /// named as `isPastedImageName` accepts) last modified more than a day
    /// before `now`. Returns how many it removed.
    static int removeExpiredPastedImages(const QString& folder, const QDateTime& now);
};

} // namespace Orv
