// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/ModeEntryResult.h"

namespace Orv {

ModeEntryResult::ModeEntryResult(ModeEntry entry)
    : m_entry(std::move(entry)) {}

QString ModeEntryResult::id() const {
    return m_entry.id;
}

QString ModeEntryResult::title() const {
    return m_entry.title;
}

std::optional<QString> ModeEntryResult::subtitle() const {
    return m_entry.subtitle;
}

ResultIcon ModeEntryResult::icon() const {
    return m_entry.icon;
}

CommandInvocation ModeEntryResult::primaryInvocation() const {
    // A no-op unless the feature set one, since the row is there to enter `mode()`.
    return m_entry.invocation;
}

QString ModeEntryResult::primaryActionTitle() const {
    return m_entry.actionTitle;
}

std::optional<QString> ModeEntryResult::rendererKey() const {
    return m_entry.rendererKey;
}

std::optional<LauncherMode> ModeEntryResult::mode() const {
    return m_entry.mode;
}

QString ModeEntryResult::usageKey() const {
    // Only an absent key falls back to the id; one that is set but empty is returned as it is.
    // Entries with different ids can thus share one key.
    return m_entry.usageKey.value_or(m_entry.id);
}

bool ModeEntryResult::ranksByUsage() const {
    return m_entry.ranksByUsage;
}

QVariant ModeEntryResult::rowData() const {
    return QVariant::fromValue(m_entry.row);
}

double ModeEntryResult::score(const SearchQuery& query) const {
    // Matches the entry's own title and subtitle, not the texts in `row`, which may read
    // differently.
    return titleAndSubtitleScore(query);
}

} // namespace Orv
