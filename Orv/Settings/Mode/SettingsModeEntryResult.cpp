// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Mode/SettingsModeEntryResult.h"

#include "Settings/Mode/SettingsProvider.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Describes a launcher row through fixed texts, a symbol and a command id, plus the mode handed in
// at construction, which mode returns as a copy. The provider's entryRendererKey picks how the row
// is drawn, and a query is scored by the inherited title and subtitle matching.
SettingsModeEntryResult::SettingsModeEntryResult(LauncherMode mode)
    : m_mode(std::move(mode)) {}

QString SettingsModeEntryResult::typeName() const {
    return u"SettingsModeEntryResult"_s;
}

QString SettingsModeEntryResult::id() const {
    return u"orv.settings.entry"_s;
}

QString SettingsModeEntryResult::title() const {
    return u"Settings"_s;
}

std::optional<QString> SettingsModeEntryResult::subtitle() const {
    return u"Configure Orv — hotkeys, permissions, themes"_s;
}

ResultIcon SettingsModeEntryResult::icon() const {
    return ResultIcon::systemSymbol(u"gearshape.fill"_s);
}

CommandInvocation SettingsModeEntryResult::primaryInvocation() const {
    // The same id that OpenSettingsCommand is built with; the two literals must stay equal to name
    // one command.
    return {CommandID(u"orv.settings.open"_s), std::nullopt};
}

QString SettingsModeEntryResult::primaryActionTitle() const {
    return u"Enter Mode"_s;
}

std::optional<QString> SettingsModeEntryResult::rendererKey() const {
    return QString(SettingsProvider::entryRendererKey);
}

std::optional<LauncherMode> SettingsModeEntryResult::mode() const {
    return m_mode;
}

double SettingsModeEntryResult::score(const SearchQuery& query) const {
    return titleAndSubtitleScore(query);
}

} // namespace Orv
