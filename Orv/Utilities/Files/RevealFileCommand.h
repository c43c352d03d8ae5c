// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class ApplicationLauncher;
class FileManager;
class UserEventTime;

/// "orv.files.reveal": shows the file or folder its `QUrl` argument names
/// selected in the file manager; when no file manager takes the request,
/// opens the folder that holds it instead. Does nothing without a local file
/// URL. Main thread only.
class RevealFileCommand final : public Command {
public:
    /// The command asking `fileManager`, falling back to opening the parent
    /// folder through `launcher`, with `eventTime`'s time so the window may
    /// take the focus. All must outlive it.
    RevealFileCommand(FileManager& fileManager, ApplicationLauncher& launcher,
                      const UserEventTime& eventTime);

    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    FileManager& m_fileManager;
    ApplicationLauncher& m_launcher;
    const UserEventTime& m_eventTime;
};

} // namespace Orv
