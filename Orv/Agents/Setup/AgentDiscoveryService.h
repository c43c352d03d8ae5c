// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Agent.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace Orv {

/// Reads the `claude` agents the user can talk to from the definition files
/// in "~/.claude/agents": Markdown files whose front matter (between a first
/// line "---" and the next line "---") gives a `name` and optionally a
/// `description`. Run once at start-up, after the installer; files added
/// later are seen at the next start. Main thread.
class AgentDiscoveryService {
public:
    /// What a definition's front matter gives.
    struct FrontMatter {
        /// The `name` value, never empty.
        QString name;
        /// The `description` value when the key is there, even when empty.
        std::optional<QString> description;

        friend bool operator==(const FrontMatter&, const FrontMatter&) = default;
    };

    /// The agents of the visible files named "*.md" directly in the agents
    /// folder that are valid definitions, without the hidden agents, sorted
    /// stably by display name in code-point order (upper case before lower
    /// case, no locale); agents of equal display name keep the order of their
    /// file names. Empty when the folder cannot be listed. Logs nothing.
    static QList<Agent> discoverAgents();

    /// The `claude` agent the file at `url` defines; none when the file
    /// cannot be read, is not strict UTF-8 or has no front matter with a
    /// non-empty `name`. The name becomes the agent's `claudeAgentName` and
    /// id ("orv.agent." + name) as written; the display name drops an "orv-"
    /// prefix, turns "-" and "_" into spaces and capitalises each word (its
    /// first letter upper case, every other letter lower case); the mode
    /// keyword is the display name's first word in lower case.
    static std::optional<Agent> parseAgentDefinition(const QUrl& url);

    /// The front matter of a definition's text. Lines end at "\n" only: a
    /// "\r" stays part of its line, so a first line "---\r" opens nothing. A
    /// front matter never closed runs to the end. Each line is split at its
    /// first ":"; the key is trimmed of spaces and tabs and lower-cased, the
    /// value only trimmed (quotes stay); a later key replaces an earlier one.
    /// None without a first line "---" or a non-empty `name`.
    static std::optional<FrontMatter> parseFrontMatter(QStringView text);

    /// The names of agents never listed: Orv's own helper agents that the
    /// user does not talk to directly ("orv-teacher").
    static const QSet<QString>& hiddenAgentNames();
};

} // namespace Orv
