// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/WorkspaceCWD.h"

#include <QUuid>

namespace Orv {

/// The conversation the chat viewer is asked to show: the `claude` tool's id
/// of it and the working folder whose stored conversations hold it. Made by
/// the launcher's "orv.agent.openChatViewer" from its active tab, so the chat
/// viewer needs nothing of the launcher's agent mode. Plain value; main
/// thread.
struct ChatViewerHandoff {
    /// The conversation's `claudeSessionUUID`.
    QUuid sessionUUID;
    /// The folder it was held in.
    WorkspaceCWD cwd;

    friend bool operator==(const ChatViewerHandoff&, const ChatViewerHandoff&) = default;
};

} // namespace Orv
