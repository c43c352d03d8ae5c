// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Commands/AgentProviderCommand.h"

namespace Orv {

class Clipboard;

/// "orv.agent.copyTranscript": puts the active tab's conversation on the
/// clipboard as plain text, in the transcript format (`transcriptText`),
/// after clearing it (Ctrl+Shift+C). Nothing without an active tab. Any
/// argument is ignored. The clipboard must outlive the command. Main thread
/// only.
class CopyTranscriptCommand final : public AgentProviderCommand {
public:
    CopyTranscriptCommand(std::shared_ptr<AgentProvider> provider, Clipboard& clipboard);
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    Clipboard& m_clipboard;
};

} // namespace Orv
