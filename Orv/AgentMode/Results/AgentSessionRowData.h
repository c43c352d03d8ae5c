// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace Orv {

/// What the "agentSessionRow" renderer draws of a stored conversation: the
/// first prompt over its turns and age, never the agent's name. Plain value;
/// main thread. A gadget for the views (`agentSessionRowData`).
struct AgentSessionRowData {
    Q_GADGET
    /// "agentSession", which the row checks before it draws a result's `rowData`.
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString firstPrompt MEMBER firstPrompt CONSTANT)
    Q_PROPERTY(QString turnText MEMBER turnText CONSTANT)
    Q_PROPERTY(QString dateText MEMBER dateText CONSTANT)

public:
    static QString kind() { return QStringLiteral("agentSession"); }

    /// The conversation's first prompt.
    QString firstPrompt;
    /// Its turns counted ("3 turns").
    QString turnText;
    /// How long ago it was last active ("2 hr. ago").
    QString dateText;

    friend bool operator==(const AgentSessionRowData&, const AgentSessionRowData&) = default;
};

} // namespace Orv
