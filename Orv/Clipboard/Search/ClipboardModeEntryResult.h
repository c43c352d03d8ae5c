// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"

namespace Orv {

/// The root row "Clipboard History": Return or Tab enters the Clipboard
/// mode, so its no-op command never runs. Drawn by the "orvClipboardEntry"
/// renderer. Immutable; main thread only.
class ClipboardModeEntryResult final : public SearchResult {
public:
    /// The row entering `mode`, over a history of `entryCount` entries.
    ClipboardModeEntryResult(LauncherMode mode, qsizetype entryCount);

    /// "ClipboardModeEntryResult".
    QString typeName() const override;
    /// "orv.clipboard.entry".
    QString id() const override;
    /// "Clipboard History".
    QString title() const override;
    /// "N items" ("1 items" too), or "Empty" for no entry.
    std::optional<QString> subtitle() const override;
    /// The "doc.on.clipboard.fill" symbol.
    ResultIcon icon() const override;
    /// "orv.clipboard.noop", no argument.
    CommandInvocation primaryInvocation() const override;
    /// "Enter Mode".
    QString primaryActionTitle() const override;
    /// "orvClipboardEntry".
    std::optional<QString> rendererKey() const override;
    /// The Clipboard mode.
    std::optional<LauncherMode> mode() const override;
    /// The fuzzy score against the title, with the subtitle as keyword.
    double score(const SearchQuery& query) const override;

private:
    LauncherMode m_mode;
    qsizetype m_entryCount;
};

} // namespace Orv
