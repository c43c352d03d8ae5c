// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Mode/SettingsProvider.h"

#include "Settings/Mode/SettingsModeEntryResult.h"
#include "Settings/Mode/SettingsPanelResult.h"
#include "Settings/Panel/SettingsContext.h"

namespace Orv {

using namespace Qt::StringLiterals;

SettingsProvider::SettingsProvider(std::unique_ptr<SettingsContext> context)
    : m_context(std::move(context))
    , m_mode(makeMode()) {}

SettingsProvider::~SettingsProvider() = default;

LauncherMode SettingsProvider::makeMode() {
    LauncherMode mode;
    mode.id = providerID;
    mode.displayName = u"Settings"_s;
    mode.icon = ResultIcon::systemSymbol(u"gearshape.fill"_s);
    mode.placeholder = u"Settings"_s;
    mode.ownerProviderID = providerID;
    mode.multilineInput = false;
    return mode;
}

QString SettingsProvider::id() const {
    return providerID;
}

int SettingsProvider::priority() const {
    return 40;
}

QCoro::Task<SearchResultList> SettingsProvider::search(SearchQuery query) {
    if (query.mode() && query.mode()->id == providerID)
        co_return SearchResultList{std::make_shared<SettingsPanelResult>(m_context.get())};
    const QString typed = query.raw().trimmed().toLower();
    if (typed.isEmpty() || !u"settings"_s.startsWith(typed))
        co_return SearchResultList{};
    co_return SearchResultList{std::make_shared<SettingsModeEntryResult>(m_mode)};
}

} // namespace Orv
