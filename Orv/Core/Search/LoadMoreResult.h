// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/LoadMoreRowData.h"
#include "Core/Search/SearchResult.h"

namespace Orv {

/// What a feature's last row of a paged listing says and runs.
struct LoadMore {
    QString id;
    QString title;
    std::optional<QString> subtitle;
    ResultIcon icon;
    /// What Return runs: the feature's command that shows the next page.
    CommandInvocation invocation;
    QString actionTitle;
    /// The renderer the feature registered for the row, drawn by the launcher
    /// kit's `LoadMoreRow`; none for the default row.
    std::optional<QString> rendererKey;
    /// What `LoadMoreRow` shows.
    LoadMoreRowData row;
};

/// The last row of a listing that leaves later pages out: Return loads the
/// next one and the panel stays up. It gets no usage boost, so it stays last;
/// scored by its title with its subtitle as keyword. Immutable; main thread
/// only.
class LoadMoreResult final : public SearchResult {
public:
    explicit LoadMoreResult(LoadMore loadMore);

    QString id() const override;
    QString title() const override;
    std::optional<QString> subtitle() const override;
    ResultIcon icon() const override;
    CommandInvocation primaryInvocation() const override;
    QString primaryActionTitle() const override;
    std::optional<QString> rendererKey() const override;
    /// True.
    bool keepsPanelOpen() const override;
    /// False.
    bool ranksByUsage() const override;
    /// The row's `LoadMoreRowData`.
    QVariant rowData() const override;
    double score(const SearchQuery& query) const override;

private:
    const LoadMore m_loadMore;
};

} // namespace Orv
