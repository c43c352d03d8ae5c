// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/ModeEntryResult.h"
#include "Core/Search/SearchProvider.h"

#include <QLatin1String>

#include <memory>

namespace Orv {

class SettingsContext;

/// "orv.settings" (priority 40): owns the Settings mode. At the root it
/// offers the Settings row while the typed text is a beginning of the word
/// "settings"; inside its mode it always answers the one row that draws the
/// settings panel, whatever was typed. Holds the `SettingsContext` that row
/// hands the panel. One instance for the whole run; main thread only.
class SettingsProvider final : public SearchProvider {
public:
    /// The provider's (and its mode's) id.
    static constexpr QLatin1String providerID{"orv.settings"};
    /// The renderer keys of the root row and of the panel row.
    static constexpr QLatin1String entryRendererKey{"orvSettingsEntry"};
    static constexpr QLatin1String panelRendererKey{"orvSettingsPanel"};

    /// A provider whose panel row carries `context`.
    explicit SettingsProvider(std::unique_ptr<SettingsContext> context);
    ~SettingsProvider() override;

    /// The Settings mode: "Settings", the "gearshape.fill" symbol, the
    /// placeholder "Settings", owned by this provider, no key bindings, one
    /// line.
    static LauncherMode makeMode();

    /// The root row "Settings" entering `mode`, matched by "Configure Orv —
    /// hotkeys, permissions, themes", carrying "orv.settings.open" (never
    /// run from it) and drawn by the kit's row under `entryRendererKey`.
    static ModeEntry modeEntry(LauncherMode mode);

    /// The mode the root row enters and the main menu opens.
    const LauncherMode& mode() const { return m_mode; }
    /// What the panel row hands the settings panel.
    SettingsContext& context() const { return *m_context; }

    /// "orv.settings".
    QString id() const override;
    /// 40.
    int priority() const override;
    /// Inside the Settings mode: one `SettingsPanelResult`. Elsewhere: one
    /// `modeEntry` when the text matches the mode keyword "settings"
    /// (`matchesModeKeyword`); else nothing. Answers at once.
    QCoro::Task<SearchResultList> search(SearchQuery query) override;

private:
    std::unique_ptr<SettingsContext> m_context;
    LauncherMode m_mode;
};

} // namespace Orv
