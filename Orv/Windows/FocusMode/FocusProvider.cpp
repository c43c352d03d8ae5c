// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/FocusMode/FocusProvider.h"

#include "Core/Settings/SettingsStore.h"
#include "Windows/Focus/FocusController.h"
#include "Windows/FocusMode/FocusGlassControls.h"
#include "Windows/FocusMode/FocusResults.h"

namespace Orv {

using namespace Qt::StringLiterals;

FocusProvider::FocusProvider(FocusController& controller,
                             std::unique_ptr<FocusGlassControls> glassControls)
    : m_controller(controller)
    , m_glassControls(std::move(glassControls))
    , m_mode(makeMode()) {}

FocusProvider::~FocusProvider() = default;

LauncherMode FocusProvider::makeMode() {
    LauncherMode mode;
    mode.id = providerID;
    mode.displayName = u"Focus"_s;
    mode.icon = ResultIcon::systemSymbol(u"scope"_s);
    mode.placeholder = u"Choose app or tune focus..."_s;
    mode.ownerProviderID = providerID;
    mode.multilineInput = false;
    return mode;
}

QString FocusProvider::id() const {
    return providerID;
}

int FocusProvider::priority() const {
    return 35;
}

QCoro::Task<SearchResultList> FocusProvider::search(SearchQuery query) {
    if (query.mode() && query.mode()->id == providerID)
        co_return inModeRows(query);
    const QString typed = query.raw().trimmed().toLower();
    if (typed.isEmpty() || !(u"focus"_s.startsWith(typed) || u"monocle"_s.startsWith(typed)))
        co_return SearchResultList{};
    const QString subtitle =
        FocusModeEntryResult::subtitleFor(m_controller.settings().record().focus);
    co_return SearchResultList{std::make_shared<FocusModeEntryResult>(m_mode, subtitle)};
}

SearchResultList FocusProvider::inModeRows(const SearchQuery& query) const {
    const FocusSettings& focus = m_controller.settings().record().focus;
    const SearchResultList rows{
        std::make_shared<FocusGlassControlsResult>(focus, m_glassControls.get()),
        std::make_shared<FocusSettingResult>(focusDimRow(focus)),
        std::make_shared<FocusBooleanSettingResult>(focusCenterWindowRow(focus))};
    if (query.raw().trimmed().isEmpty())
        return rows;
    SearchResultList matching;
    for (const auto& row : rows) {
        if (row->score(query) > 0)
            matching.append(row);
    }
    return matching;
}

} // namespace Orv
