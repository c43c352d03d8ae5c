// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// The argument list of an `Exec` value (string escapes already undone), as
/// the desktop-entry format quotes it: arguments are separated by spaces; a
/// double-quoted argument may hold spaces, and inside it a backslash escapes
/// `"`, `` ` ``, `$` and `\`. A single quote is reserved (a valid entry has
/// it only inside double quotes); where one stands outside them it quotes as
/// in a shell, up to the next single quote with no escapes, which is how
/// GLib, and so the desktops' own menus, read such entries (`'a b'` is one
/// argument). Field codes (`%f`, `%U` …) are left in place,
/// `%%` included, for the launcher to expand. None when a quote of either kind is not closed,
/// the line holds no argument, or the program (see `desktopExecProgram`)
/// holds a field code: the program is named outright, never expanded. Pure;
/// any thread.
std::optional<QStringList> splitDesktopExecLine(QStringView exec);

/// The program an `Exec` value runs: its first argument, or, for the common
/// `env NAME=VALUE … program` form, the first argument after the assignments.
/// None when the line does not split.
std::optional<QString> desktopExecProgram(QStringView exec);

/// `argument` as one argument of an `Exec` value (before the string escapes
/// of `escapeDesktopStringValue`): in double quotes, with `"`, `` ` ``, `$`
/// and `\` escaped by a backslash and `%` doubled, so that splitting the
/// value and expanding `%%` gives `argument` back exactly. Pure; any thread.
QString quoteDesktopExecArgument(QStringView argument);

/// `value` with the string escapes of the desktop-entry format applied
/// (`\\`, `\n`, `\t`, `\r`), as a `Key=` line holds it; the reverse of
/// `DesktopEntryParser::unescapeString`. Pure; any thread.
QString escapeDesktopStringValue(QStringView value);

} // namespace Orv
