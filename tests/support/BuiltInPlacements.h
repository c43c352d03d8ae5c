// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the built-in features place their providers (tier, Extensions
// switch, whether they answer from memory) and the placeholder hints of their modes, as their
// install functions declare them: for tests that search with stand-in providers under the built-in
// ids, or draw the settings, without installing the features. tests/App/tst_AppDelegate.cpp checks
// this table against the real program.

#include "Core/Search/ContributionRegistry.h"

#include <QList>
#include <QString>

namespace Orv::Testing {

/// One built-in provider id and its placement.
struct BuiltInPlacement {
    QString providerID;
    ProviderPlacement placement;
};

/// The placements of the seventeen built-in provider ids.
inline QList<BuiltInPlacement> builtInPlacements() {
    using namespace Qt::StringLiterals;
    const auto switched = [](int tier, QString title, QString detail, QString symbol, int position,
                             ProviderAnswers answers = ProviderAnswers::MayWait) {
        return ProviderPlacement{
            tier, ProviderSwitch{std::move(title), std::move(detail), std::move(symbol), position},
            answers};
    };
    constexpr ProviderAnswers fromMemory = ProviderAnswers::FromMemory;
    return {
        {u"orv.apps.search"_s, {0}},
        {u"orv.calculator"_s, {1, std::nullopt, fromMemory}},
        {u"orv.files"_s, switched(9, u"Files"_s, u"File search (plocate)"_s, u"doc"_s, 10)},
        {u"orv.system"_s, switched(3, u"System Commands"_s, u"Sleep, lock, dark mode\u2026"_s,
                                   u"switch.2"_s, 100, fromMemory)},
        {u"orv.processes"_s, switched(4, u"Quit / Kill Apps"_s, u"Force-quit running apps"_s,
                                      u"xmark.octagon"_s, 80, fromMemory)},
        {u"orv.windows"_s, switched(3, u"Window Management"_s, u"Tile, halve, move windows"_s,
                                    u"rectangle.split.2x1"_s, 70, fromMemory)},
        {u"orv.focus"_s, {3, std::nullopt, fromMemory}},
        {u"orv.windowSwitcher"_s, switched(3, u"Window Switcher"_s, u"Jump to any open window"_s,
                                           u"macwindow.on.rectangle"_s, 60, fromMemory)},
        {u"orv.quicklinks"_s,
         switched(2, u"Quicklinks"_s, u"Custom URL templates"_s, u"link"_s, 120, fromMemory)},
        {u"orv.network"_s,
         switched(3, u"Network"_s, u"Wi-Fi toggle & settings"_s, u"wifi"_s, 90, fromMemory)},
        {u"orv.calendar"_s,
         switched(4, u"Calendar"_s, u"Agenda and join-meeting"_s, u"calendar"_s, 30)},
        {u"orv.reminders"_s,
         switched(4, u"Reminders"_s, u"Add and complete reminders"_s, u"checklist"_s, 50)},
        {u"orv.contacts"_s,
         switched(4, u"Contacts"_s, u"Search people"_s, u"person.crop.circle"_s, 40)},
        {u"orv.settings"_s, {4, std::nullopt, fromMemory}},
        {u"orv.agents"_s, {2, std::nullopt, fromMemory}},
        {u"orv.clipboard"_s, switched(4, u"Clipboard History"_s, u"Recent copies, pin & paste"_s,
                                      u"doc.on.clipboard"_s, 20)},
        {u"orv.snippets"_s, switched(4, u"Snippets"_s, u"Reusable text expansions"_s,
                                     u"text.badge.plus"_s, 110, fromMemory)},
    };
}

/// The eight placeholder hints of the built-in modes.
inline QList<ModePlaceholderHint> builtInPlaceholderHints() {
    using namespace Qt::StringLiterals;
    const auto hint = [](const QString& id, int position, QString owner, QString modeID = {}) {
        return ModePlaceholderHint{
            {id, id + u" + Tab"_s}, position, std::move(owner), std::move(modeID)};
    };
    return {
        hint(u"calendar"_s, 10, u"orv.calendar"_s),
        hint(u"contacts"_s, 20, u"orv.contacts"_s),
        hint(u"agents"_s, 30, u"orv.agents"_s),
        hint(u"claude"_s, 40, u"orv.agents"_s, u"orv.agent.orv-claude"_s),
        hint(u"reminders"_s, 50, u"orv.reminders"_s),
        hint(u"clipboard"_s, 60, u"orv.clipboard"_s),
        hint(u"focus"_s, 70, u"orv.focus"_s),
        hint(u"settings"_s, 80, u"orv.settings"_s),
    };
}

/// Places the built-in provider ids and registers their hints in
/// `contributions`, as installing every feature would.
inline void placeBuiltInProviders(ContributionRegistry& contributions) {
    for (const BuiltInPlacement& builtIn : builtInPlacements())
        contributions.placeProvider(builtIn.providerID, builtIn.placement);
    for (const ModePlaceholderHint& hint : builtInPlaceholderHints())
        contributions.registerPlaceholderHint(hint);
}

} // namespace Orv::Testing
