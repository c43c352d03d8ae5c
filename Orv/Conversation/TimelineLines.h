// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

} // namespace TimelineLines

} // namespace Orv
