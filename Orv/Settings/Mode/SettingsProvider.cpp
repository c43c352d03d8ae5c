// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Mode/SettingsProvider.h"

#include "Core/Search/ModeKeywordMatch.h"
#include "Settings/Mode/SettingsPanelResult.h"
#include "Settings/Panel/SettingsContext.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Answers launcher searches with either the settings panel or the row that leads to it. The mode
// is built once at construction; the entry row carries a copy of it, and a query that comes back
// with that mode's id gets the panel row. The context stays owned here, and panel rows receive
// only a raw pointer to it.
SettingsProvider::SettingsProvider(std::unique_ptr<SettingsContext> context)
    : m_context(std::move(context))
    , m_mode(makeMode()) {}

// Defined here, where SettingsContext is complete, because the unique_ptr has to delete it.
SettingsProvider::~SettingsProvider() = default;

LauncherMode SettingsProvider::makeMode() {
    LauncherMode mode;
    // search compares a query's mode with this id, so the two must stay the same.
    mode.id = providerID;
    mode.displayName = u"Settings"_s;
    mode.icon = ResultIcon::systemSymbol(u"gearshape.fill"_s);
    mode.placeholder = u"Settings"_s;
    mode.ownerProviderID = providerID;
    mode.multilineInput = false;
    return mode;
}

ModeEntry SettingsProvider::modeEntry(LauncherMode mode) {
    const QString subtitle = u"Configure Orv — hotkeys, permissions, themes"_s;
    return {
        .id = u"orv.settings.entry"_s,
        .title = u"Settings"_s,
        .subtitle = subtitle,
        .icon = ResultIcon::systemSymbol(u"gearshape.fill"_s),
        .invocation = {CommandID(u"orv.settings.open"_s), std::nullopt},
        .mode = std::move(mode),
        .rendererKey = QString(entryRendererKey),
        // The Settings row's own look: a point more above and below than
        // the other modes' rows, and an outline round its selection.
        .row = {.title = u"Settings"_s,
                .hint = subtitle,
                .verticalPadding = 7,
                .selectionStyle = ModeEntryRowData::SelectionStyle::Outlined},
    };
}

QString SettingsProvider::id() const {
    return providerID;
}

int SettingsProvider::priority() const {
    return 40;
}

QCoro::Task<SearchResultList> SettingsProvider::search(SearchQuery query) {
    // Tested before the keyword so that text typed inside the mode, such as "theme", still gives
    // the panel.
    if (query.mode() && query.mode()->id == providerID)
        co_return SearchResultList{std::make_shared<SettingsPanelResult>(m_context.get())};
    // A query in another mode reaches this test as well.
    if (!matchesModeKeyword(query.raw(), {u"settings"_s}))
        co_return SearchResultList{};
    co_return SearchResultList{std::make_shared<ModeEntryResult>(modeEntry(m_mode))};
}

} // namespace Orv
