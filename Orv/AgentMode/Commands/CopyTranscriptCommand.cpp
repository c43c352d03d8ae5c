// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Commands/CopyTranscriptCommand.h"

#include "AgentMode/AgentProvider.h"
#include "AgentMode/Timeline/TranscriptText.h"
#include "Platform/Clipboard.h"

namespace Orv {

CopyTranscriptCommand::CopyTranscriptCommand(std::shared_ptr<AgentProvider> provider,
                                             Clipboard& clipboard)
    : AgentProviderCommand("orv.agent.copyTranscript", std::move(provider))
    , m_clipboard(clipboard) {}

QCoro::Task<> CopyTranscriptCommand::perform(std::optional<AnyCommandArgument>) {
    const ConversationTab* tab = provider().activeTab();
    if (!tab)
        co_return;
    const QString text = transcriptText(*tab->session());
    // The header line is always there; an empty text would only clear what
    // the user had copied.
    if (text.isEmpty())
        co_return;
    m_clipboard.clear();
    m_clipboard.setText(text);
}

} // namespace Orv
