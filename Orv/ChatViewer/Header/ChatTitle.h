// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

class AgentSession;

/// `text` cut to its first `limit` characters (user-perceived ones) and
/// "…", at its last space among them when more than half of `limit`
/// characters come before that space; unchanged when it is no longer.
/// Pure; any thread.
QString truncatedTitle(qsizetype limit, const QString& text);

/// The title of the chat viewer for `session`: "New Chat" without one; the
/// first user message that is not blank, as stored, truncated to 64
/// characters; otherwise "New Chat with " and the agent's name. Main thread.
QString chatTitle(const AgentSession* session);

} // namespace Orv
