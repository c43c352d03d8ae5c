// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Results/AgentSearchResult.h"

namespace Orv {

/// The last row of a history list that does not show every conversation:
/// Return shows the next page ("orv.agent.loadMoreHistory"). Immutable;
/// main thread.
class LoadMoreHistoryResult final : public AgentSearchResult {
public:
    /// `remaining` conversations are not shown; a page holds `pageSize`.
    LoadMoreHistoryResult(qsizetype remaining, qsizetype pageSize);

    /// How many matching conversations are not shown.
    qsizetype remaining() const { return m_remaining; }
    /// How many rows a further page adds.
    qsizetype pageSize() const { return m_pageSize; }

    QString typeName() const override;
    /// "orv.agent.history.loadMore".
    QString id() const override;
    /// "Load N more", N the smaller of `remaining` and `pageSize`.
    QString title() const override;
    /// "N older conversations" ("1 older conversation").
    std::optional<QString> subtitle() const override;
    /// "chevron.down".
    ResultIcon icon() const override;
    CommandInvocation primaryInvocation() const override;
    /// "Load more".
    QString primaryActionTitle() const override;
    /// True.
    bool keepsPanelOpen() const override;
    /// False: the row stays last.
    bool ranksByUsage() const override;

private:
    const qsizetype m_remaining;
    const qsizetype m_pageSize;
};

} // namespace Orv
