// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Conversation/Transcript/SessionRowsModel.h"

#include <QtQml/qqmlregistration.h>

namespace Orv {

/// The rows of one session's chat transcript, oldest first: the rows of
/// `rowEvents`, then the tail row of `transcriptTailRow`. Kept as
/// `SessionRowsModel` keeps rows; the roles are its roles. Main thread only.
// The base is named in full: the QML type registrar of Qt 6.4 does not find
// it by its short name, and QML would not know the properties it declares.
class ChatTranscriptModel : public Orv::SessionRowsModel {
    Q_OBJECT
    QML_ELEMENT

public:
    /// An empty model without a session.
    explicit ChatTranscriptModel(QObject* parent = nullptr);

protected:
    std::optional<ChatTranscriptRow> rowOf(const AgentEvent& event,
                                           const TranscriptToolCalls& calls) const override;
    std::optional<ChatTranscriptRow> tailRowOf(const AgentSession& session) const override;
};

} // namespace Orv
