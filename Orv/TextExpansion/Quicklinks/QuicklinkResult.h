// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"
#include "TextExpansion/Quicklinks/Quicklink.h"

namespace Orv {

/// One quicklink found by the launcher, with the text typed after its
/// keyword when there was one; Return opens it. Drawn by the default row.
/// Immutable; main thread.
class QuicklinkResult final : public SearchResult {
public:
    QuicklinkResult(Quicklink link, std::optional<QString> argument);

    const Quicklink& link() const { return m_link; }
    const std::optional<QString>& argument() const { return m_argument; }

    /// The default row's "Quicklink" badge.
    QVariant rowData() const override;
    /// "orv.quicklinks." and the id in upper case, then "?" and the
    /// argument when there is one.
    QString id() const override;
    /// The name, then " — " and the argument when it is not empty.
    QString title() const override;
    /// "Open with `gh`" with an argument; else "Type a query after `gh `"
    /// when the template takes one; else "Keyword: gh".
    std::optional<QString> subtitle() const override;
    /// The link's symbol on a blue tile.
    ResultIcon icon() const override;
    /// "orv.quicklinks.open" with a `QuicklinkInvocation` of the link and
    /// the argument.
    CommandInvocation primaryInvocation() const override;
    /// "orv.quicklinks." and the id, argument or not: every use of a link
    /// counts towards one record.
    QString usageKey() const override;
    /// Without an argument, the shared title-and-subtitle score. With one,
    /// the score of an exact title: the typed text matches neither title nor
    /// subtitle, yet this row is the only answer to a keyword and its text.
    double score(const SearchQuery& query) const override;

private:
    Quicklink m_link;
    std::optional<QString> m_argument;
};

} // namespace Orv
