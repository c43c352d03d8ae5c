// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Freedesktop/DesktopEntry.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// How to start the program of a desktop entry: an argument list for a
/// direct start, never a shell command line. Plain value; any thread.
struct DesktopLaunchCommand {
    /// The program: the `Exec` line's first argument, or
    /// "x-terminal-emulator" for a `Terminal=true` entry.
    QString program;
    /// Its arguments, each passed as it is.
    QStringList arguments;
    /// `Path`: the folder to start in; empty to keep Orv's.
    QString workingDirectory;

    /// Field by field.
    friend bool operator==(const DesktopLaunchCommand&, const DesktopLaunchCommand&) = default;
};

/// The arguments of the `Exec` value `exec` with its field codes expanded for
/// a start without files or URLs: `%f %F %u %U` are dropped (an argument that
/// is only the code disappears), `%i` becomes "--icon" and `icon` (nothing when
/// `icon` is empty), `%c` the entry's `name`, `%k` `desktopFilePath`, `%%` a
/// percent sign; the deprecated and unknown codes are dropped. Quoting and
/// escapes are those of `splitDesktopExecLine`; characters a shell would
/// read (`;`, `|`, `$(…)`) stay literal. None when a quote is not closed or
/// no program is left. Pure; any thread.
std::optional<QStringList> expandDesktopExecLine(QStringView exec, const QString& name,
                                                 const QString& icon,
                                                 const QString& desktopFilePath);

/// The command that starts `entry`, read from `desktopFilePath`: its `Exec`
/// line expanded, run through `x-terminal-emulator -e` when it asks for a
/// terminal, in its `Path`. None when the `Exec` line is missing or does not
/// parse. Pure; any thread.
std::optional<DesktopLaunchCommand> desktopLaunchCommand(const DesktopEntry& entry,
                                                         const QString& desktopFilePath);

} // namespace Orv
