// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/ResultIcon.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace Orv {

/// One coding agent the user can talk to: one read from a definition file
/// (driven by the `claude` tool) or one of the built-ins `codex()` and
/// `grok()`. Identified by `id`; equal when all eight fields are equal, in
/// their declaration order. Plain value; any thread.
struct Agent {
    /// Which agent tool drives the agent, and so which runner starts it and
    /// which list of the model catalogue applies.
    enum class Runtime {
        Claude, ///< The `claude` tool; raw text "claude".
        Codex,  ///< The `codex` tool; raw text "codex".
        Grok,   ///< The `grok` tool; raw text "grok".
    };

    /// "orv.agent." and `claudeAgentName` for agents read from files.
    QString id;
    /// The name the definition file gives, under which the `claude` tool
    /// knows the agent.
    QString claudeAgentName;
    /// The name shown to the user.
    QString displayName;
    /// The icon of the agent's mode, rows and history group.
    ResultIcon icon;
    /// Which agent tool drives the agent.
    Runtime runtime = Runtime::Claude;
    /// The keyword of the agent's launcher mode.
    QString modeKeyword;
    /// A one-line description, when the definition gives one.
    std::optional<QString> description;
    /// The definition file the agent was read from; none for the built-ins.
    std::optional<QUrl> definitionURL;

    /// The runtime whose raw text is exactly `raw` ("claude", "codex",
    /// "grok"); none for any other text, "Claude" included.
    static std::optional<Runtime> runtimeFromRawValue(QStringView raw);

    /// The raw text of `runtime`, its stored form.
    static QString rawValue(Runtime runtime);

    /// The model a new session of this agent starts with: the basic model of
    /// its runtime's catalogue list.
    QString defaultModelID() const;

    /// The display name of `modelID` in the catalogue list of this agent's
    /// runtime, compared exactly; `modelID` itself when the list lacks it.
    QString modelDisplayName(const QString& modelID) const;

    /// The built-in agent driven by the `codex` tool.
    static const Agent& codex();

    /// The built-in agent driven by the `grok` tool.
    static const Agent& grok();

    friend bool operator==(const Agent&, const Agent&) = default;
};

/// The hash of the runtime's raw text.
size_t qHash(Agent::Runtime runtime, size_t seed = 0);

/// Feeds the fields in declaration order; each optional as a presence byte
/// followed by its value when present, so an absent field and an empty one
/// hash apart.
size_t qHash(const Agent& agent, size_t seed = 0);

} // namespace Orv
