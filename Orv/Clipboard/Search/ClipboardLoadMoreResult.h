// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"

namespace Orv {

/// The last row of the Clipboard mode's empty-query listing while older
/// entries are left out: Return, or the row being shown, loads 40 more. The
/// panel stays up and the row gets no usage boost. Drawn by the
/// "orvClipboardLoadMore" renderer. Immutable; main thread only.
class ClipboardLoadMoreResult final : public SearchResult {
public:
    /// "ClipboardLoadMoreResult".
    QString typeName() const override;
    /// "orv.clipboard.loadMore".
    QString id() const override;
    /// "Loading more…".
    QString title() const override;
    /// "Scroll to reveal older clipboard entries".
    std::optional<QString> subtitle() const override;
    /// The "arrow.down.circle" symbol.
    ResultIcon icon() const override;
    /// "orv.clipboard.loadMore", no argument.
    CommandInvocation primaryInvocation() const override;
    /// "Load More".
    QString primaryActionTitle() const override;
    /// "orvClipboardLoadMore".
    std::optional<QString> rendererKey() const override;
    /// True.
    bool keepsPanelOpen() const override;
    /// False.
    bool ranksByUsage() const override;
    /// The fuzzy score against the title, with the subtitle as keyword.
    double score(const SearchQuery& query) const override;
};

} // namespace Orv
