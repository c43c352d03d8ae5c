// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/ModeEntryResult.h"

namespace Orv {

using namespace Qt::StringLiterals;

ModeEntryResult::ModeEntryResult(ModeEntry entry)
    : m_entry(std::move(entry)) {}

QString ModeEntryResult::typeName() const {
    return u"ModeEntryResult"_s;
}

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
    return m_entry.invocation;
}

QString ModeEntryResult::primaryActionTitle() const {
    return u"Enter Mode"_s;
}

std::optional<QString> ModeEntryResult::rendererKey() const {
    return m_entry.rendererKey;
}

std::optional<LauncherMode> ModeEntryResult::mode() const {
    return m_entry.mode;
}

QVariant ModeEntryResult::rowData() const {
    return QVariant::fromValue(m_entry.row);
}

double ModeEntryResult::score(const SearchQuery& query) const {
    return titleAndSubtitleScore(query);
}

} // namespace Orv
