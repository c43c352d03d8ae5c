// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

/// Where the `claude` tool keeps its files, below the user's home folder
/// ("~/.claude"). Orv reads its agents and transcripts there, installs its own
/// agent definition and looks for its credentials file. Reads `HOME` afresh on
/// every call; any thread.
struct ClaudeFolders {
    /// "~/.claude".
    static QString root();
    /// "~/.claude/agents": one Markdown definition file per agent.
    static QString agents();
    /// "~/.claude/projects": one folder of transcripts per working folder.
    static QString projects();
    /// "~/.claude/.credentials.json": the tool's login, when it is not kept
    /// in the secret store.
    static QString credentialsFile();
};

} // namespace Orv
