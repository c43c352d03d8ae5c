// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentEvent.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace Orv {

/// What a transcript knows of its tool calls, fed its events in order: the
/// ids of the tool uses, and the first result given for each id. Plain
/// value; any thread.
class TranscriptToolCalls {
public:
    /// Takes note of `event`; events other than tool uses and results are
    /// ignored.
    void note(const AgentEvent& event);

    /// Whether a tool use with `toolUseID` was noted.
    bool hasToolUse(const QString& toolUseID) const { return m_toolUseIDs.contains(toolUseID); }

    /// The first result noted for `toolUseID`; null when none was.
    const AgentEvent* firstResult(const QString& toolUseID) const {
        const auto found = m_firstResults.constFind(toolUseID);
        return found == m_firstResults.cend() ? nullptr : &*found;
    }

private:
    QSet<QString> m_toolUseIDs;
    QHash<QString, AgentEvent> m_firstResults;
};

} // namespace Orv
