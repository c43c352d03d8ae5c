// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/FocusMode/FocusProvider.h"

#include "Core/Search/ModeKeywordMatch.h"
#include "Core/Settings/SettingsStore.h"
#include "Windows/Focus/FocusController.h"
#include "Windows/FocusMode/FocusGlassControls.h"
#include "Windows/FocusMode/FocusResults.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Answers launcher searches for focus mode: at the root with a single row that enters the mode,
// and inside the mode with the rows that tune it. The mode is built once and copied into each root
// row, and its id is how `search` later recognises that it is inside. Settings are read through
// the controller anew on each search, so a row shows the values of its own search and a new search
// is needed to see later changes.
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

ModeEntry FocusProvider::modeEntry(LauncherMode mode, const FocusSettings& focus) {
    // The same text serves as the entry's subtitle and as the hint of its row, so the two cannot
    // disagree.
    const QString subtitle = focus.enabled ? u"Focusing "_s + focus.targetName.value_or(u"an app"_s)
                                           : u"Blur everything except one app"_s;
    return {
        .id = u"orv.focus.entry"_s,
        .title = u"Focus"_s,
        .subtitle = subtitle,
        .icon = ResultIcon::tile(u"scope"_s, TileTint::Teal),
        .invocation = {CommandID(u"orv.focus.currentApp"_s), std::nullopt},
        .mode = std::move(mode),
        .rendererKey = std::nullopt,
        .row = {.title = u"Focus"_s, .hint = subtitle},
        .usageKey = u"orv.focus.mode"_s,
    };
}

QString FocusProvider::id() const {
    return providerID;
}

int FocusProvider::priority() const {
    return 35;
}

QCoro::Task<SearchResultList> FocusProvider::search(SearchQuery query) {
    // The mode is tested before the keyword, so inside the mode typing "focus" filters the tuning
    // rows instead of offering the entry row again. `query.mode()` may be empty, hence the check
    // before its id is read.
    if (query.mode() && query.mode()->id == providerID)
        co_return inModeRows(query);
    if (!matchesModeKeyword(query.raw(), {u"focus"_s, u"monocle"_s}))
        co_return SearchResultList{};
    co_return SearchResultList{std::make_shared<ModeEntryResult>(
        modeEntry(m_mode, m_controller.settings().record().focus))};
}

SearchResultList FocusProvider::inModeRows(const SearchQuery& query) const {
    // A reference into the settings record, used only while the rows are built; they copy the
    // values they need and do not keep it.
    const FocusSettings& focus = m_controller.settings().record().focus;
    const SearchResultList rows{
        std::make_shared<FocusGlassControlsResult>(focus, m_glassControls.get()),
        std::make_shared<FocusSettingResult>(focusDimRow(focus)),
        std::make_shared<FocusBooleanSettingResult>(focusCenterWindowRow(focus))};
    // A query of spaces alone counts as blank, and scores are not consulted for it.
    if (query.raw().trimmed().isEmpty())
        return rows;
    SearchResultList matching;
    for (const auto& row : rows) {
        // This filters without sorting: the matches keep the order in which the rows were built.
        if (row->score(query) > 0)
            matching.append(row);
    }
    return matching;
}

} // namespace Orv
