// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// Where one agent tool's executable is looked for: the environment variable
/// the user can point at it, then the usual install locations in the order
/// tried. A candidate beginning with "~" lies in the home folder. Plain value;
/// any thread.
struct AgentToolLocation {
    /// The variable naming the executable, used as written (no "~" expansion).
    QString environmentVariable;
    /// The install locations, in the order tried.
    QStringList candidates;

    /// `claude`: "ORV_CLAUDE_PATH", then its package-manager folders, then
    /// the tool's own local install last.
    static const AgentToolLocation& claude();
    /// `codex`: "ORV_CODEX_PATH", then its package-manager folders.
    static const AgentToolLocation& codex();
    /// `grok`: "ORV_GROK_PATH", then the tool's own install folder before the
    /// package-manager folders.
    static const AgentToolLocation& grok();

    /// The executable to start: the variable's value when it names an
    /// executable file, else the first candidate that does (expanded), else
    /// none. A variable that names nothing usable is passed over silently.
    /// Reads the environment afresh on every call; runs nothing.
    std::optional<QString> resolve() const;
};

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
