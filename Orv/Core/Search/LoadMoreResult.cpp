// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/LoadMoreResult.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Takes the description by value and moves it into a const member, so the getters below answer the
// same for the row's whole life.
LoadMoreResult::LoadMoreResult(LoadMore loadMore)
    : m_loadMore(std::move(loadMore)) {}

QString LoadMoreResult::id() const {
    return m_loadMore.id;
}

QString LoadMoreResult::title() const {
    return m_loadMore.title;
}

std::optional<QString> LoadMoreResult::subtitle() const {
    return m_loadMore.subtitle;
}

ResultIcon LoadMoreResult::icon() const {
    return m_loadMore.icon;
}

CommandInvocation LoadMoreResult::primaryInvocation() const {
    return m_loadMore.invocation;
}

QString LoadMoreResult::primaryActionTitle() const {
    return m_loadMore.actionTitle;
}

std::optional<QString> LoadMoreResult::rendererKey() const {
    // None is passed on as it is and means the default row.
    return m_loadMore.rendererKey;
}

bool LoadMoreResult::keepsPanelOpen() const {
    return true;
}

bool LoadMoreResult::ranksByUsage() const {
    return false;
}

QVariant LoadMoreResult::rowData() const {
    // Wrapped in a QVariant, from which QML can read the gadget's `kind` and `label` properties.
    return QVariant::fromValue(m_loadMore.row);
}

double LoadMoreResult::score(const SearchQuery& query) const {
    // Only the title and subtitle count; the label in `row` is not matched.
    return titleAndSubtitleScore(query);
}

} // namespace Orv
