// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/CommandID.h"
#include "Platform/AppWindow.h"
#include "Platform/AppWindows.h"
#include "Windows/Switcher/OpenWindow.h"

#include <QList>

#include <chrono>
#include <optional>

namespace Orv {

class AppWindows;
class Clock;
class CommandRegistry;
class ContributionRegistry;
class RunningApps;
class UserEventTime;

/// What the window switcher works with; every reference must outlive the
/// registries.
struct WindowSwitcherServices {
    /// The window list searched, and the window raised.
    AppWindows& appWindows;
    /// The owners' desktop ids, and the application activated.
    RunningApps& runningApps;
    /// The time of the user's key press, so the raised window takes the focus.
    const UserEventTime& eventTime;
    /// Times the reuse of the window list.
    Clock& clock;
    /// Orv's own process, whose windows are never offered.
    qint64 ownPid = 0;
};

/// "orv.windowSwitcher.activate": brings an `OpenWindow` to the front.
CommandID activateWindowCommandID();

/// What the command says, run from the launcher, when the window's owner
/// has quit or nothing could be asked of it: "Couldn't switch to NAME".
QString couldNotSwitchTo(const QString& ownerName);

/// Installs the window switcher: registers a `WindowSwitcherProvider` with
/// `contributions`, then the command that activates a window with
/// `commands` (not listed among the commands). The command returns once the
/// window manager reports the window active, or after `activationWait`
/// (`untilActivated`). Main thread, while the application starts.
void installWindowSwitcher(ContributionRegistry& contributions, CommandRegistry& commands,
                           WindowSwitcherServices services);

/// Which of an application's `windows` (front to back) to raise for a row
/// titled `title`: the first titled exactly so, else the first whose title
/// contains it or lies within it (an application may have renamed its
/// window since it was listed); an untitled window counts in neither
/// direction. Titles repeat, so this need not be the row's own window.
/// Pure; any thread.
std::optional<quint32> windowToRaise(const QList<AppWindow>& windows, const QString& title);

/// Activates the running application that owns `window`, then raises its
/// window `windowToRaise` picks from the present window list, both as
/// requests of the user's last key press. An application that quit gets
/// nothing; one whose window is gone is only activated. Answers the window
/// asked to become active (the one raised, else the application's top
/// one); none when nothing was asked. Main thread.
std::optional<quint32> activateWindow(const OpenWindow& window,
                                      const WindowSwitcherServices& services);

} // namespace Orv
