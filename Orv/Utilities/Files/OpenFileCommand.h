// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class ApplicationLauncher;

/// "orv.files.open": opens the file or folder its `QUrl` argument names the
/// way the desktop opens it (the file's default application, the file
/// manager for a folder). Does not wait for the opener; its answer is
/// dropped. Does nothing without a local file URL. Main thread only.
class OpenFileCommand final : public Command {
public:
    /// The command opening through `launcher`, which must outlive it.
    explicit OpenFileCommand(ApplicationLauncher& launcher);

    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    ApplicationLauncher& m_launcher;
};

} // namespace Orv
