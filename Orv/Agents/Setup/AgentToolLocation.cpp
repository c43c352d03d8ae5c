// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Setup/AgentToolLocation.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <unistd.h>

namespace Orv {

using namespace Qt::StringLiterals;

// Finds the executables of the agent tools and builds the folder list they are searched in. Each
// tool has a constant location, and `resolve` tries its variable, then its name along
// `toolSearchPath`, then its own candidates, stopping at the first path that passes
// `isExecutableFile`. Results are not cached, so a tool installed while Orv runs is found by the
// next call.
const AgentToolLocation& AgentToolLocation::claude() {
    static const AgentToolLocation location{
        u"ORV_CLAUDE_PATH"_s,
        {u"~/.npm-global/bin/claude"_s, u"~/.claude/local/claude"_s},
        u"claude"_s,
    };
    return location;
}

const AgentToolLocation& AgentToolLocation::codex() {
    static const AgentToolLocation location{
        u"ORV_CODEX_PATH"_s,
        {u"~/.npm-global/bin/codex"_s},
        u"codex"_s,
    };
    return location;
}

const AgentToolLocation& AgentToolLocation::grok() {
    static const AgentToolLocation location{
        u"ORV_GROK_PATH"_s,
        {u"~/.grok/bin/grok"_s, u"~/.npm-global/bin/grok"_s},
        u"grok"_s,
    };
    return location;
}

std::optional<QString> AgentToolLocation::resolve(const QStringList& folders) const {
    const QString chosen = qEnvironmentVariable(environmentVariable.toLocal8Bit().constData());
    if (!chosen.isEmpty() && isExecutableFile(chosen))
        return chosen;
    // Without this check an empty name would probe each folder itself instead of a file in it.
    if (!executableName.isEmpty()) {
        for (const QString& folder : toolSearchPath(folders)) {
            const QString path = folder + u'/' + executableName;
            if (isExecutableFile(path))
                return path;
        }
    }
    // Candidates come last, so a copy on the search path wins over one in a tool's own install
    // folder.
    for (const QString& candidate : candidates) {
        const QString path = expandTilde(candidate);
        if (isExecutableFile(path))
            return path;
    }
    return std::nullopt;
}

std::optional<QString> AgentToolLocation::resolve() const {
    return resolve(agentSearchFolders());
}

const QStringList& agentSearchFolders() {
    static const QStringList folders{
        u"/usr/local/bin"_s,
        u"/usr/local/sbin"_s,
        u"~/bin"_s,
        u"~/.local/bin"_s,
        u"~/.bun/bin"_s,
        u"~/.cargo/bin"_s,
        u"/home/linuxbrew/.linuxbrew/bin"_s,
        u"/usr/bin"_s,
        u"/bin"_s,
        u"/usr/sbin"_s,
        u"/sbin"_s,
    };
    return folders;
}

QStringList toolSearchPath(const QStringList& folders) {
    // The whole `PATH` goes in as one entry, which `distinctFolders` splits. Being first, it also
    // decides the position of a folder that `folders` repeats.
    QStringList entries{qEnvironmentVariable("PATH")};
    for (const QString& folder : folders)
        entries.append(expandTilde(folder));
    return distinctFolders(entries);
}

QStringList distinctFolders(const QStringList& entries) {
    QStringList folders;
    QSet<QString> seen;
    for (const QString& entry : entries) {
        // The entries "/usr/bin:/bin" and "/usr/bin" give "/usr/bin", "/bin": the set spots the
        // repeat, while the list keeps the order of first appearance.
        for (const QString& folder : entry.split(u':', Qt::SkipEmptyParts)) {
            if (!seen.contains(folder)) {
                seen.insert(folder);
                folders.append(folder);
            }
        }
    }
    return folders;
}

bool isExecutableFile(const QString& path) {
    return !path.isEmpty() && ::access(QFile::encodeName(path).constData(), X_OK) == 0;
}

QString expandTilde(const QString& path) {
    // Forms such as "~name/bin" are not expanded and come back unchanged.
    if (path != u"~" && !path.startsWith(u"~/"))
        return path;
    // The home folder without a trailing "/", so a home of "/" gives "/bin"
    // rather than "//bin".
    QString home = QDir::homePath();
    if (home.endsWith(u'/'))
        home.chop(1);
    // With the home "/home/u", "~/bin" loses its "~" and becomes "/home/u/bin". With the home "/",
    // `home` is empty by now, so "~" alone needs the explicit "/" to avoid an empty result.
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
