// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace Orv {

/// Installs Orv's own agent definitions into the `claude` tool's agents
/// folder ("~/.claude/agents"), where the tool finds them by name. A file is
/// written only where nothing is yet, so a definition the user edited is
/// never replaced. Main thread, at start-up, before agent discovery.
class ClaudeAgentInstaller {
public:
    /// One definition Orv installs.
    struct Bundled {
        /// The agent's name; the file is named after it with ".md".
        QString claudeAgentName;
        /// The complete file text.
        QString body;
    };

    /// Makes the agents folder when missing (a failure there is passed over),
    /// then, in list order, writes each definition whose file path holds
    /// nothing yet (not even a link), as UTF-8 and atomically: a half-written
    /// file is never seen at the path. Logs each file written and each
    /// failure, and goes on with the next definition after a failure. Never
    /// fails towards the caller.
    static void install(const QList<Bundled>& definitions);
};

/// The definitions Orv installs: "orv-claude", the agent of the launcher's
/// `claude` conversations. Built once; any thread.
const QList<ClaudeAgentInstaller::Bundled>& helperAgentDefinitions();

} // namespace Orv
