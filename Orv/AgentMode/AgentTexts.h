// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Agent.h"

#include <QString>
#include <QStringView>

// Texts the agent rows share. Pure; any thread.

namespace Orv {

/// The name of the tool family an agent runs on: "Claude", "Codex" or "Grok".
QString agentRuntimeName(Agent::Runtime runtime);

/// `count` and `noun`, with an "s" unless the count is 1: "1 turn",
/// "0 turns", "12 chats".
QString countedNoun(qint64 count, QStringView noun);

/// The filter text of a query: `raw` trimmed of white space at both ends and
/// lower-cased, with no folding of diacritics. Empty filters nothing.
QString agentFilterText(const QString& raw);

} // namespace Orv
