// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class ApplicationLauncher;

/// "orv.agent.openFile": opens the local file whose URL (a QUrl) it is given
/// with the desktop's opener, never a shell (an agent row's "Edit
/// Definition"). Any other URL, such as a web address, opens nothing; the
/// opener's answer is not reported. Holds no provider. The launcher must
/// outlive the command. Main thread only.
class OpenAgentFileCommand final : public Command {
public:
    explicit OpenAgentFileCommand(ApplicationLauncher& launcher);
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    ApplicationLauncher& m_launcher;
};

} // namespace Orv
