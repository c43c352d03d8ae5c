// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// Where one agent tool's executable is looked for: the environment variable
/// the user can point at it, then the tool's name in every folder of the
/// search path (`toolSearchPath`), then a few install places of its own. A
/// path beginning with "~" lies in the home folder. Plain value; any thread.
struct AgentToolLocation {
    /// The variable naming the executable, used as written (no "~" expansion).
    QString environmentVariable;
    /// Install places outside the search path, tried after it, in order.
    QStringList candidates;
    /// The executable's name looked for in the search path's folders; empty
    /// for a location that only has its variable and candidates.
    QString executableName = {};

    /// `claude`: "ORV_CLAUDE_PATH", the search path, then npm's user folder
    /// and the tool's own local install.
    static const AgentToolLocation& claude();
    /// `codex`: "ORV_CODEX_PATH", the search path, then npm's user folder.
    static const AgentToolLocation& codex();
    /// `grok`: "ORV_GROK_PATH", the search path, then the tool's own install
    /// folder and npm's user folder.
    static const AgentToolLocation& grok();

    /// The executable to start: the variable's value when it names an
    /// executable file, else the first folder of `toolSearchPath(folders)`
    /// holding an executable `executableName`, else the first candidate
    /// that is one (expanded), else none. A variable that names nothing
    /// usable is passed over silently. Reads the environment afresh on every
    /// call; runs nothing.
    std::optional<QString> resolve(const QStringList& folders) const;
    /// `resolve(agentSearchFolders())`.
    std::optional<QString> resolve() const;
};

/// The folders agent tools are looked for in, and that agent children
/// search before their inherited `PATH`: the usual package-manager,
/// toolchain and system folders of a Linux desktop, "~" for the home
/// folder. Any thread.
const QStringList& agentSearchFolders();

/// Where a tool is looked for by name: the folders of Orv's own `PATH` in
/// their order, then `folders` expanded, each folder once (compared
/// exactly), empty pieces dropped. A desktop session's `PATH` often lacks
/// the folders npm, cargo or a user install put tools in. Reads the
/// environment afresh on every call; any thread.
QStringList toolSearchPath(const QStringList& folders);

/// The folders of `entries` (each one folder or several joined with ":"),
/// in order, each once (compared exactly, so "/usr/bin/" and "/usr/bin"
/// differ), empty pieces dropped. Any thread.
QStringList distinctFolders(const QStringList& entries);

/// Whether the current user may execute what `path` names, links followed
/// (`access(X_OK)`). A missing path fails. Any thread.
bool isExecutableFile(const QString& path);

/// `path` with a leading "~" (alone or before "/") replaced by the home
/// folder; any other path as written. Any thread.
QString expandTilde(const QString& path);

/// `AgentToolLocation::claude().resolve()`.
std::optional<QString> resolveClaudeExecutable();
/// `AgentToolLocation::codex().resolve()`.
std::optional<QString> resolveCodexExecutable();
/// `AgentToolLocation::grok().resolve()`.
std::optional<QString> resolveGrokExecutable();

} // namespace Orv
