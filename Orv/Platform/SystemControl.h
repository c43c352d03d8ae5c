// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace Orv {

/// The desktop's own power, session and housekeeping actions: sleep, lock,
/// log out, restart, shut down, the trash, the colour scheme, hidden files,
/// removable disks and the running applications.
///
/// Each operation starts at once and returns a task that finishes when the
/// desktop has answered (or failed to); callers that must not wait, such as
/// the launcher's commands, start it and drop the task, which then runs on
/// by itself. No operation reports failure to its caller: whatever the
/// desktop refuses simply has no effect. Main thread only.
class SystemControl {
public:
    virtual ~SystemControl() = default;

    /// Puts the computer to sleep.
    virtual QCoro::Task<> suspend() = 0;

    /// Locks the screen of the current session.
    virtual QCoro::Task<> lockScreen() = 0;

    /// The keys the desktop itself locks the screen with, named as the user
    /// presses them ("Super+L"); none when the desktop does not say. Reads
    /// the desktop's setting, within a bounded time.
    virtual QCoro::Task<std::optional<QString>> lockScreenShortcut() = 0;

    /// Asks the session to end, letting applications save first; the desktop
    /// may ask the user to confirm.
    virtual QCoro::Task<> logOut() = 0;

    /// Asks the session to restart the computer, letting applications save
    /// first; the desktop may ask the user to confirm.
    virtual QCoro::Task<> restart() = 0;

    /// Asks the session to shut the computer down, letting applications save
    /// first; the desktop may ask the user to confirm.
    virtual QCoro::Task<> shutDown() = 0;

    /// Deletes everything in the user's trash for good. Never follows a
    /// symbolic link out of the trash.
    virtual QCoro::Task<> emptyTrash() = 0;

    /// Switches the desktop's colour scheme between light and dark.
    virtual QCoro::Task<> toggleDarkMode() = 0;

    /// Switches whether the file choosers show hidden files.
    virtual QCoro::Task<> toggleHiddenFiles() = 0;

    /// Unmounts and ejects every removable or ejectable disk, one after
    /// another; a disk that cannot be ejected is passed over.
    virtual QCoro::Task<> ejectAllDisks() = 0;

    /// Asks every other regular application to quit, politely; never Orv
    /// itself, never a background program.
    virtual QCoro::Task<> quitAllApplications() = 0;
};

} // namespace Orv
