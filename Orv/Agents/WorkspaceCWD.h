// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include <optional>

namespace Orv {

/// The working folder of an agent conversation: the agent tools start in it,
/// and the `claude` tool files its transcripts under its path. Equal when the
/// URLs are exactly equal, so a trailing slash makes another folder. Plain
/// value; any thread.
struct WorkspaceCWD {
    /// A file URL of the folder.
    QUrl url;

    /// The folder conversations started in the launcher run in: `agent`
    /// inside `PrivateTempFolder`, made when missing. The agents run there
    /// without asking before they act, so it must be the user's alone: it is
    /// made or checked with `PrivateFolder::ensureExclusive` on every call,
    /// and none comes back when it (or `PrivateTempFolder`) is a symbolic
    /// link, not a folder, or another user's. The path is canonical, as the
    /// `claude` tool files transcripts under the real path of its working
    /// folder, and the same on every run, so past conversations stay
    /// findable. Main thread.
    static std::optional<WorkspaceCWD> launcherDefault();

    /// The path `launcherDefault` makes or checks, before it is resolved:
    /// names the folder in a message when `launcherDefault` refused it. Any
    /// thread.
    static QString launcherDefaultPath();

    friend bool operator==(const WorkspaceCWD&, const WorkspaceCWD&) = default;
};

/// The hash of the URL.
size_t qHash(const WorkspaceCWD& cwd, size_t seed = 0);

} // namespace Orv
