// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <functional>
#include <optional>

namespace Orv {

/// A program to start and its arguments.
struct ProgramInvocation {
    /// The program, as found on PATH.
    QString program;
    /// Its arguments, each passed as it is.
    QStringList arguments;

    /// Field by field.
    friend bool operator==(const ProgramInvocation&, const ProgramInvocation&) = default;
};

/// The program that opens the Wi-Fi settings of the desktop named by
/// `currentDesktops` (the entries of $XDG_CURRENT_DESKTOP): GNOME's control
/// centre, KDE's network settings module, and else, or when the desktop's own
/// program is missing, NetworkManager's connection editor. `findExecutable`
/// tells where a program is on PATH (empty when it is not there). None when
/// no such program is installed. Pure; any thread.
std::optional<ProgramInvocation>
wifiSettingsProgram(const QStringList& currentDesktops,
                    const std::function<QString(const QString&)>& findExecutable);

} // namespace Orv
