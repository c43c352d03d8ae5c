// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Views/AgentTranscript.h"

#include "AgentMode/Timeline/TranscriptText.h"
#include "Agents/Sessions/AgentSession.h"

namespace Orv {

// Hands QML the plain text of a session that arrives as a bare QObject; null or another type gives
// an empty string.
AgentTranscript::AgentTranscript(QObject* parent)
    : QObject(parent) {}

QString AgentTranscript::text(QObject* session) const {
    const auto* shown = qobject_cast<const AgentSession*>(session);
    return shown ? transcriptText(*shown) : QString();
}

} // namespace Orv
