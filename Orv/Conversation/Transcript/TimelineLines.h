// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Setup/AgentModelOption.h"

#include <QList>
#include <QString>

#include <optional>

namespace Orv {

/// The one-line texts of a conversation timeline's session and completion
/// events. Numbers are written with a point whatever the user's locale (the
/// C library's locale follows the user's, so no printf). Any thread.
namespace TimelineLines {

/// `text` with the first letter of every word in upper case and the other
/// letters in lower case; a word starts after white space only, so
/// "claude-opus" gives "Claude-opus".
QString capitalizedWords(const QString& text);

/// "[" + the capitalised model + " · " + the tool count + " tool" or
/// " tools" + "]": "[Opus · 1 tool]".
QString sessionLine(const QString& model, qsizetype toolCount);

/// The duration in seconds with one decimal and "s" ("4.2s"), " · ", then
/// the cost as "$" with four decimals ("$0.0123"); "—" for either when
/// absent.
QString completionLine(std::optional<qint64> durationMs, std::optional<double> costUSD);

/// The name the model pill gives a model a run reported: the display name of
/// the catalogue entry with that id; else of the one whose id is a word of
/// the reported id between dashes (the `claude` tool reports
/// "claude-sonnet-4-5-20250929" for "sonnet"); else the id capitalised as in
/// the session line.
QString reportedModelName(const QString& model, const QList<AgentModelOption>& catalog);

} // namespace TimelineLines

} // namespace Orv
