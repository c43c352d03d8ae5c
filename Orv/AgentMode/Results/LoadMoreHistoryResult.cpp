// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Results/LoadMoreHistoryResult.h"

#include "AgentMode/AgentTexts.h"

#include <algorithm>

namespace Orv {

using namespace Qt::StringLiterals;

// Describes the closing row of a paged history list from two numbers fixed at construction. The
// title and subtitle are computed from them, while the id is constant, so a row rebuilt with a
// smaller remainder keeps its identity.
LoadMoreHistoryResult::LoadMoreHistoryResult(qsizetype remaining, qsizetype pageSize)
    : m_remaining(remaining)
    , m_pageSize(pageSize) {}

QString LoadMoreHistoryResult::typeName() const {
    return u"LoadMoreHistoryResult"_s;
}

QString LoadMoreHistoryResult::id() const {
    return u"orv.agent.history.loadMore"_s;
}

QString LoadMoreHistoryResult::title() const {
    // The last page may be short: 30 remaining with pages of 50 reads "Load 30 more".
    return u"Load "_s + QString::number(std::min(m_remaining, m_pageSize)) + u" more"_s;
}

std::optional<QString> LoadMoreHistoryResult::subtitle() const {
    return countedNoun(m_remaining, u"older conversation");
}

ResultIcon LoadMoreHistoryResult::icon() const {
    return ResultIcon::systemSymbol(u"chevron.down"_s);
}

CommandInvocation LoadMoreHistoryResult::primaryInvocation() const {
    // No count travels with the command, so the number in the title is not passed to its handler.
    return {"orv.agent.loadMoreHistory", std::nullopt};
}

QString LoadMoreHistoryResult::primaryActionTitle() const {
    return u"Load more"_s;
}

bool LoadMoreHistoryResult::keepsPanelOpen() const {
    return true;
}

bool LoadMoreHistoryResult::ranksByUsage() const {
    return false;
}

} // namespace Orv
