// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

class AgentSession;

/// A conversation as plain text, for the clipboard: a header line "# " +
/// the agent's display name + " — " + the lower-case conversation UUID,
/// then one block per event of every run in order, joined by line feeds.
/// Texts, inputs and outputs are written unchanged; numbers always with a
/// decimal point, whatever the user's locale. Reads only the agent's name,
/// the UUID and the events. Main thread (it reads the session).
QString transcriptText(const AgentSession& session);

} // namespace Orv
