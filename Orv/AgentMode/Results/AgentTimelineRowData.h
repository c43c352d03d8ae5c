// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Sessions/AgentSession.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace Orv {

/// What the "agentTimeline" renderer draws: the active tab's live session.
/// Holds it weakly, so a value kept after its tab closed hands out none.
/// Plain value; main thread. A gadget for the views (`agentTimelineRowData`).
struct AgentTimelineRowData {
    Q_GADGET
    /// "agentTimeline", which the view checks before it draws a result's `rowData`.
    Q_PROPERTY(QString kind READ kind CONSTANT)
    /// The session, or null once it is gone.
    Q_PROPERTY(Orv::AgentSession* session READ session CONSTANT)

public:
    static QString kind() { return QStringLiteral("agentTimeline"); }

    AgentSession* session() const { return sessionPointer.data(); } ///< See the property.

    /// The active tab's session, held weakly.
    QPointer<AgentSession> sessionPointer;

    friend bool operator==(const AgentTimelineRowData&, const AgentTimelineRowData&) = default;
};

} // namespace Orv
