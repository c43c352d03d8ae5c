// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/PasteServices.h"

namespace Orv {

class ApplicationLauncher;
class CommandRegistry;
class ContributionRegistry;
class PlaceholderExpander;
class QuicklinkStore;
class SettingsStore;
class SnippetExpander;
class SnippetStore;
class UserEventTime;

/// Installs the quicklinks: the "orv.quicklinks" provider over `store` into
/// `contributions`, then "orv.quicklinks.open" into `commands`, which
/// expands with `placeholders` and opens through `launcher` at the time
/// `eventTime` gives. Every reference must outlive the registries. Main
/// thread.
void installQuicklinks(ContributionRegistry& contributions, CommandRegistry& commands,
                       const QuicklinkStore& store, PlaceholderExpander& placeholders,
                       ApplicationLauncher& launcher, const UserEventTime& eventTime);

/// Installs the snippets: the "orv.snippets" provider over `store` into
/// `contributions`, then "orv.snippets.paste" (through `paste`) and
/// "orv.snippets.copy" (to `paste.clipboard`) into `commands`, both
/// expanding with `placeholders`. Every reference must outlive the
/// registries. Main thread.
void installSnippets(ContributionRegistry& contributions, CommandRegistry& commands,
                     const SnippetStore& store, PlaceholderExpander& placeholders,
                     PasteServices paste);

/// Registers the settings panel's Quicklinks and Snippets tabs in
/// `contributions`, each over a model that edits its store (and goes with
/// it); the Snippets tab holds the switch of `expander` in `settings`. Every
/// reference must outlive the registries. Main thread.
void installTextExpansionPanes(ContributionRegistry& contributions, QuicklinkStore& quicklinks,
                               SnippetStore& snippets, SnippetExpander& expander,
                               SettingsStore& settings);

} // namespace Orv
