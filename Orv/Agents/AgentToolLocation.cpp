// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/AgentToolLocation.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace Orv {

using namespace Qt::StringLiterals;

// Finds the executables of the agent tools. Each tool has a fixed table of one environment
// variable and its candidate paths, built at first use; resolve walks it in order and takes the
// first path that passes isExecutableFile. Results are not cached, so a tool installed while Orv
// runs is found by the next call.
const AgentToolLocation& AgentToolLocation::claude() {
    static const AgentToolLocation location{
        u"ORV_CLAUDE_PATH"_s,
        {u"/opt/homebrew/bin/claude"_s, u"/usr/local/bin/claude"_s, u"~/.local/bin/claude"_s,
         u"~/.claude/local/claude"_s},
    };
    return location;
}

const AgentToolLocation& AgentToolLocation::codex() {
    static const AgentToolLocation location{
        u"ORV_CODEX_PATH"_s,
        {u"/opt/homebrew/bin/codex"_s, u"/usr/local/bin/codex"_s, u"~/.local/bin/codex"_s},
    };
    return location;
}

const AgentToolLocation& AgentToolLocation::grok() {
    static const AgentToolLocation location{
        u"ORV_GROK_PATH"_s,
        {u"~/.grok/bin/grok"_s, u"/opt/homebrew/bin/grok"_s, u"/usr/local/bin/grok"_s,
         u"~/.local/bin/grok"_s},
    };
    return location;
}

std::optional<QString> AgentToolLocation::resolve() const {
    const QString chosen = qEnvironmentVariable(environmentVariable.toLocal8Bit().constData());
    // An unset variable reads as empty and, like a value that fails the test, leads on to the
    // candidates.
    if (!chosen.isEmpty() && isExecutableFile(chosen))
        return chosen;
    for (const QString& candidate : candidates) {
        const QString path = expandTilde(candidate);
        if (isExecutableFile(path))
            return path;
    }
    return std::nullopt;
}

bool isExecutableFile(const QString& path) {
    return !path.isEmpty() && ::access(QFile::encodeName(path).constData(), X_OK) == 0;
}

QString expandTilde(const QString& path) {
    // A form such as "~name/bin" is not expanded.
    if (path != u"~" && !path.startsWith(u"~/"))
        return path;
    // The home folder without a trailing "/", so a home of "/" gives "/bin"
    // rather than "//bin".
    QString home = QDir::homePath();
    if (home.endsWith(u'/'))
        home.chop(1);
    // Only the "~" is cut off, so "~/bin" with the home "/home/u" gives "/home/u/bin". A home of
    // "/" was shortened to nothing above, so a lone "~" gets its "/" back here.
    return path == u"~" && home.isEmpty() ? u"/"_s : home + path.sliced(1);
}

std::optional<QString> resolveClaudeExecutable() {
    return AgentToolLocation::claude().resolve();
}

std::optional<QString> resolveCodexExecutable() {
    return AgentToolLocation::codex().resolve();
}

std::optional<QString> resolveGrokExecutable() {
    return AgentToolLocation::grok().resolve();
}

} // namespace Orv
