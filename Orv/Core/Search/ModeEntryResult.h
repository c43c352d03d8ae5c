// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/ModeEntryRowData.h"
#include "Core/Search/SearchResult.h"

namespace Orv {

/// What a feature's root row into its mode says and carries.
struct ModeEntry {
    QString id;
    /// Matched first; the mode's name.
    QString title;
    /// Matched as the one keyword.
    std::optional<QString> subtitle;
    ResultIcon icon;
    /// Carried, never run: Return and Tab enter `mode` instead.
    CommandInvocation invocation;
    LauncherMode mode;
    /// The renderer the feature registered for the row, drawn by the launcher
    /// kit's `ModeEntryRow`; none for the default row.
    std::optional<QString> rendererKey;
    /// What `ModeEntryRow` shows.
    ModeEntryRowData row;
};

/// A root row that enters a feature's mode on Return or Tab, scored by its
/// title with its subtitle as keyword. Immutable; main thread only.
class ModeEntryResult final : public SearchResult {
public:
    explicit ModeEntryResult(ModeEntry entry);

    /// "ModeEntryResult".
    QString typeName() const override;
    QString id() const override;
    QString title() const override;
    std::optional<QString> subtitle() const override;
    ResultIcon icon() const override;
    CommandInvocation primaryInvocation() const override;
    /// "Enter Mode".
    QString primaryActionTitle() const override;
    std::optional<QString> rendererKey() const override;
    std::optional<LauncherMode> mode() const override;
    /// The entry's `ModeEntryRowData`.
    QVariant rowData() const override;
    double score(const SearchQuery& query) const override;

private:
    const ModeEntry m_entry;
};

} // namespace Orv
