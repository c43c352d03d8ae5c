// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Transcript/ChatTranscriptModel.h"

#include "Conversation/Transcript/ChatTranscriptRows.h"

namespace Orv {

// Applies the chat transcript's rules to the rows SessionRowsModel keeps, oldest first, by handing
// each decision to transcriptRow and transcriptTailRow, so rowEvents and this model choose event
// rows alike.
ChatTranscriptModel::ChatTranscriptModel(QObject* parent)
    : SessionRowsModel(Order::OldestFirst, parent) {}

std::optional<ChatTranscriptRow>
ChatTranscriptModel::rowOf(const AgentEvent& event, const TranscriptToolCalls& calls) const {
    return transcriptRow(event, calls);
}

std::optional<ChatTranscriptRow> ChatTranscriptModel::tailRowOf(const AgentSession& session) const {
    return transcriptTailRow(session);
}

} // namespace Orv
