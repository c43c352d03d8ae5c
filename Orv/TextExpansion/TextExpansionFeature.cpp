// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/TextExpansionFeature.h"

#include "Core/Settings/SettingsStore.h"
#include "Platform/KeyTap.h"
#include "TextExpansion/Placeholders/PlaceholderExpander.h"
#include "TextExpansion/Quicklinks/QuicklinkStore.h"
#include "TextExpansion/Snippets/SnippetExpander.h"
#include "TextExpansion/Snippets/SnippetStore.h"
#include "TextExpansion/TextExpansionInstall.h"

#include <utility>

namespace Orv {

// Owns the stores, the placeholder expander, the key tap and the snippet expander, and connects
// them to the launcher. install builds the feature and registers its parts; start is a separate
// step that begins following keys if the setting allows it. The snippet expander is handed
// references to the other members, so they must be declared before it in the class: members are
// built in declaration order and destroyed in reverse.
TextExpansionFeature::TextExpansionFeature(Services& services)
    : m_settings(services.settings)
    , m_placeholders(std::make_unique<PlaceholderExpander>(services.clipboard, services.clock))
    , m_quicklinks(std::make_unique<QuicklinkStore>())
    , m_snippets(std::make_unique<SnippetStore>())
    , m_keyTap(std::move(services.keyTap))
    , m_snippetExpander(std::make_unique<SnippetExpander>(
          SnippetExpander::Services{*m_keyTap, *m_snippets, *m_placeholders, services.clipboard,
                                    services.keystroke, services.clock})) {}

// Defined where the included headers make the owned types complete, which unique_ptr needs to
// delete them.
TextExpansionFeature::~TextExpansionFeature() = default;

std::unique_ptr<TextExpansionFeature>
TextExpansionFeature::install(ContributionRegistry& contributions, CommandRegistry& commands,
                              Services services) {
    // The constructor moves the key tap out of services, so only the other services may be used
    // below.
    std::unique_ptr<TextExpansionFeature> feature(new TextExpansionFeature(services));
    installQuicklinks(contributions, commands, *feature->m_quicklinks, *feature->m_placeholders,
                      services.launcher, services.eventTime);
    installTextExpansionPanes(contributions, *feature->m_quicklinks, *feature->m_snippets,
                              *feature->m_snippetExpander, services.settings);
    return feature;
}

void TextExpansionFeature::start() {
    if (m_settings.record().snippetExpansionEnabled)
        m_snippetExpander->start();
}

} // namespace Orv
