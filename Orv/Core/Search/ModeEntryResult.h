// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/ModeEntryRowData.h"
#include "Core/Search/SearchResult.h"

namespace Orv {

/// What a feature's row into one of its modes says and carries. A root row is
/// offered while `matchesModeKeyword` holds for what is typed.
struct ModeEntry {
    QString id;
    /// Matched first; the mode's name.
    QString title;
    /// Matched as the one keyword.
    std::optional<QString> subtitle;
    ResultIcon icon;
    /// Carried, never run: Return and Tab enter `mode` instead.
    CommandInvocation invocation = CommandInvocation::noop();
    LauncherMode mode;
    /// The renderer the feature registered for the row, drawn by the launcher
    /// kit's `ModeEntryRow`; none for the default row.
    std::optional<QString> rendererKey;
    /// What `ModeEntryRow` shows.
    ModeEntryRowData row;
    /// The label of Return.
    QString actionTitle = QStringLiteral("Enter Mode");
    /// The key its uses are recorded under; none for the id.
    std::optional<QString> usageKey = std::nullopt;
    /// Whether the usage boost lifts the row.
    bool ranksByUsage = true;
};

/// A row that enters a feature's mode on Return or Tab, scored by its title
/// with its subtitle as keyword. Immutable; main thread only.
class ModeEntryResult final : public SearchResult {
public:
    explicit ModeEntryResult(ModeEntry entry);

    QString id() const override;
    QString title() const override;
    std::optional<QString> subtitle() const override;
    ResultIcon icon() const override;
    CommandInvocation primaryInvocation() const override;
    QString primaryActionTitle() const override;
    std::optional<QString> rendererKey() const override;
    std::optional<LauncherMode> mode() const override;
    QString usageKey() const override;
    bool ranksByUsage() const override;
    /// The entry's `ModeEntryRowData`.
    QVariant rowData() const override;
    double score(const SearchQuery& query) const override;

private:
    const ModeEntry m_entry;
};

} // namespace Orv
