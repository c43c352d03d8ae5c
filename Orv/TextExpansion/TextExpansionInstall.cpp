// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/TextExpansionInstall.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "TextExpansion/Panes/QuicklinksPaneModel.h"
#include "TextExpansion/Panes/SnippetsPaneModel.h"
#include "TextExpansion/Quicklinks/OpenQuicklinkCommand.h"
#include "TextExpansion/Quicklinks/QuicklinkStore.h"
#include "TextExpansion/Quicklinks/QuicklinksProvider.h"
#include "TextExpansion/Snippets/CopySnippetCommand.h"
#include "TextExpansion/Snippets/PasteSnippetCommand.h"
#include "TextExpansion/Snippets/SnippetExpander.h"
#include "TextExpansion/Snippets/SnippetStore.h"
#include "TextExpansion/Snippets/SnippetsProvider.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Connects quicklinks, snippets and their settings tabs to the registries. Each function builds
// providers, commands or pane models over stores and services that its caller owns, registers them
// and keeps nothing itself. Providers and commands get a store as const at most; the pane models
// get it mutable, so edits enter through the settings tabs.
void installQuicklinks(ContributionRegistry& contributions, CommandRegistry& commands,
                       const QuicklinkStore& store, PlaceholderExpander& placeholders,
                       ApplicationLauncher& launcher, const UserEventTime& eventTime) {
    contributions.registerProvider(
        std::make_shared<QuicklinksProvider>(store),
        ProviderPlacement{/*tier=*/2,
                          ProviderSwitch{u"Quicklinks"_s, u"Custom URL templates"_s, u"link"_s,
                                         /*position=*/120},
                          ProviderAnswers::FromMemory});
    // Unlike the two snippet commands, this one is given no store, so it has nothing here to look
    // a quicklink up in.
    commands.registerCommand(
        std::make_shared<OpenQuicklinkCommand>(placeholders, launcher, eventTime));
}

void installSnippets(ContributionRegistry& contributions, CommandRegistry& commands,
                     const SnippetStore& store, PlaceholderExpander& placeholders,
                     PasteServices paste) {
    // Taken before `paste` is moved into the paste command below; the copy command would otherwise
    // read a moved-from struct.
    Clipboard& clipboard = paste.clipboard;
    // Tier and position are independent: snippets have the higher tier, 4 against 2 for
    // quicklinks, but the lower position, 110 against 120.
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

// Each model is created with its store as parent, which deletes it, so no pointer is kept here. A
// store must therefore not be destroyed while its pane is still in use.
void installTextExpansionPanes(ContributionRegistry& contributions, QuicklinkStore& quicklinks,
                               SnippetStore& snippets, SnippetExpander& expander,
                               SettingsStore& settings) {
    // recipe: begin registerSettingsPane
    contributions.registerSettingsPane(
        (new QuicklinksPaneModel(quicklinks, &quicklinks))->settingsPane());
    // recipe: end registerSettingsPane
    auto* snippetsPane = new SnippetsPaneModel(
        SnippetsPaneModel::Services{snippets, settings, expander, expander.runningSwitch()},
        &snippets);
    contributions.registerSettingsPane(snippetsPane->settingsPane());
}

} // namespace Orv
