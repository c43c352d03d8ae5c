// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"

namespace Orv {

/// The root row "Settings": Return or Tab enters the Settings mode, so its
/// primary command ("orv.settings.open") never runs from it. Drawn by the
/// "orvSettingsEntry" renderer. Immutable; main thread only.
class SettingsModeEntryResult final : public SearchResult {
public:
    /// The row entering `mode`.
    explicit SettingsModeEntryResult(LauncherMode mode);

    /// "SettingsModeEntryResult".
    QString typeName() const override;
    /// "orv.settings.entry".
    QString id() const override;
    /// "Settings".
    QString title() const override;
    /// "Configure Orv — hotkeys, permissions, themes".
    std::optional<QString> subtitle() const override;
    /// The "gearshape.fill" symbol.
    ResultIcon icon() const override;
    /// "orv.settings.open", no argument.
    CommandInvocation primaryInvocation() const override;
    /// "Enter Mode".
    QString primaryActionTitle() const override;
    /// "orvSettingsEntry".
    std::optional<QString> rendererKey() const override;
    /// The Settings mode.
    std::optional<LauncherMode> mode() const override;
    /// The fuzzy score against the title, with the subtitle as keyword.
    double score(const SearchQuery& query) const override;

private:
    LauncherMode m_mode;
};

} // namespace Orv
