// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

class ApplicationLauncher;
class Clipboard;
class Clock;
class CommandRegistry;
class ContributionRegistry;
class FileIndex;
class FileManager;
class UserEventTime;

/// What file search acts on; the application's services, which outlive
/// everything `installFiles` installs.
struct FileSearchServices {
    /// The index of file names searched.
    const FileIndex& index;
    /// Opens files, and folders when revealing fails.
    ApplicationLauncher& launcher;
    /// Reveals files.
    FileManager& fileManager;
    /// Takes copied paths.
    Clipboard& clipboard;
    /// The time of the user's last key press, for focus.
    const UserEventTime& eventTime;
    /// Dates the rows' ages.
    const Clock& clock;
};

/// Installs file search: the "orv.files" provider into `contributions`,
/// then "orv.files.open", "orv.files.reveal", "orv.files.copyPath" and
/// "orv.files.trash" into `commands`, in this order. No row renderer. Called
/// once at start-up, after the calculator and before the system commands.
/// Main thread.
void installFiles(ContributionRegistry& contributions, CommandRegistry& commands,
                  const FileSearchServices& services);

} // namespace Orv
