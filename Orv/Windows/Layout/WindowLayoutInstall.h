// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

class AppWindows;
class CommandRegistry;
class ContributionRegistry;
class Screens;

/// What the window layout commands act through; every reference must
/// outlive the registries.
struct WindowServices {
    /// The frontmost application, its focused window, frame requests.
    AppWindows& appWindows;
    /// The screens the frames are built on.
    Screens& screens;
};

/// What a layout command run from the launcher says when there is no
/// window to act on: "No window to move".
QString noWindowToMove();

/// What it says when the window manager did not put the window of
/// `applicationName` where it was asked: "Couldn't move NAME".
QString couldNotMove(const QString& applicationName);

/// Installs the window layout commands: registers a `WindowsProvider` with
/// `contributions`, then the fifteen commands of `windowCommandTable` with
/// `commands`, in table order. Each acts on the focused window of the
/// frontmost application other than Orv (Orv's panel holds the keyboard
/// while a command runs, without being frontmost). A command that cannot
/// act reports it (`Command::performReportingFailure`), so the launcher
/// keeps its panel open with the line: `noWindowToMove` without such an
/// application or window or without a screen, `couldNotMove` when the
/// position or the size was refused. A window that moved but refused its
/// size stays moved. Main thread, while the application starts.
void installWindowLayout(ContributionRegistry& contributions, CommandRegistry& commands,
                         WindowServices services);

} // namespace Orv
