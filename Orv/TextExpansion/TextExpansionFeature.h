// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/FeatureHandle.h"

#include <memory>

namespace Orv {

class ApplicationLauncher;
class Clipboard;
class Clock;
class CommandRegistry;
class ContributionRegistry;
class KeyTap;
class PasteKeystroke;
class PlaceholderExpander;
class QuicklinkStore;
class SettingsStore;
class SnippetExpander;
class SnippetStore;
class UserEventTime;

/// Text expansion as installed: owns the user's quicklinks and snippets, the
/// one placeholder expander both expand with, and the expander of snippet
/// triggers typed anywhere, for the whole run. The quicklinks install with
/// it; the snippets install later, in their own place among the features,
/// over `snippets()` and `placeholders()` (`installSnippets`). Main thread
/// only.
class TextExpansionFeature final : public FeatureHandle {
public:
    /// What text expansion is made over; every reference must outlive the
    /// feature and the registries it is installed into.
    struct Services {
        /// Read by "{clipboard}", and what typed triggers paste through.
        Clipboard& clipboard;
        /// Pastes an expanded trigger.
        PasteKeystroke& keystroke;
        Clock& clock;
        /// Opens quicklinks.
        ApplicationLauncher& launcher;
        /// The time of the user's last key press, for what opens.
        const UserEventTime& eventTime;
        /// Says whether typed triggers expand from the launch on; the
        /// Snippets tab's switch changes it.
        SettingsStore& settings;
        /// The session's key presses that typed triggers are watched in.
        std::unique_ptr<KeyTap> keyTap;
    };

    /// Opens both stores (a first start writes the default snippets) and
    /// makes the expanders, then installs the quicklinks over them
    /// (`installQuicklinks`) and the settings panel's Quicklinks and
    /// Snippets tabs (`installTextExpansionPanes`).
    static std::unique_ptr<TextExpansionFeature>
    install(ContributionRegistry& contributions, CommandRegistry& commands, Services services);
    ~TextExpansionFeature() override;

    /// Starts typed-trigger expansion when the settings say so.
    void start() override;

    PlaceholderExpander& placeholders() const { return *m_placeholders; }
    QuicklinkStore& quicklinks() const { return *m_quicklinks; }
    SnippetStore& snippets() const { return *m_snippets; }
    SnippetExpander& snippetExpander() const { return *m_snippetExpander; }

private:
    explicit TextExpansionFeature(Services& services);

    const SettingsStore& m_settings;
    std::unique_ptr<PlaceholderExpander> m_placeholders;
    std::unique_ptr<QuicklinkStore> m_quicklinks;
    std::unique_ptr<SnippetStore> m_snippets;
    std::unique_ptr<KeyTap> m_keyTap;
    std::unique_ptr<SnippetExpander> m_snippetExpander;
};

} // namespace Orv
