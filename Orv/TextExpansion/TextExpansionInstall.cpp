// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/TextExpansionInstall.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "TextExpansion/Quicklinks/OpenQuicklinkCommand.h"
#include "TextExpansion/Quicklinks/QuicklinksProvider.h"
#include "TextExpansion/Snippets/CopySnippetCommand.h"
#include "TextExpansion/Snippets/PasteSnippetCommand.h"
#include "TextExpansion/Snippets/SnippetsProvider.h"

namespace Orv {

using namespace Qt::StringLiterals;

void installQuicklinks(ContributionRegistry& contributions, CommandRegistry& commands,
                       const QuicklinkStore& store, PlaceholderExpander& placeholders,
                       ApplicationLauncher& launcher, const UserEventTime& eventTime) {
    contributions.registerProvider(
        std::make_shared<QuicklinksProvider>(store),
        ProviderPlacement{/*tier=*/2,
                          ProviderSwitch{u"Quicklinks"_s, u"Custom URL templates"_s, u"link"_s,
                                         /*position=*/120},
                          ProviderAnswers::FromMemory});
    commands.registerCommand(
        std::make_shared<OpenQuicklinkCommand>(placeholders, launcher, eventTime));
}

void installSnippets(ContributionRegistry& contributions, CommandRegistry& commands,
                     const SnippetStore& store, PlaceholderExpander& placeholders,
                     PasteServices paste) {
    Clipboard& clipboard = paste.clipboard;
    contributions.registerProvider(
        std::make_shared<SnippetsProvider>(store),
        ProviderPlacement{/*tier=*/4,
                          ProviderSwitch{u"Snippets"_s, u"Reusable text expansions"_s,
                                         u"text.badge.plus"_s, /*position=*/110},
                          ProviderAnswers::FromMemory});
    commands.registerCommand(
        std::make_shared<PasteSnippetCommand>(store, placeholders, std::move(paste)));
    commands.registerCommand(std::make_shared<CopySnippetCommand>(store, placeholders, clipboard));
}

} // namespace Orv
