// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/SearchPlaceholderHint.h"

#include <QHash>

namespace Orv {

using namespace Qt::StringLiterals;

// Ties the keywords an empty search field suggests to the modes they lead to: one function lists
// the hints, the other turns a mode into the id of its hint. The ids must be spelled alike in both
// tables for a mode to find its hint.
const QList<SearchPlaceholderHint>& SearchPlaceholderHint::all() {
    static const QList<SearchPlaceholderHint> hints = {
        {u"calendar"_s, u"calendar + Tab"_s},   {u"contacts"_s, u"contacts + Tab"_s},
        {u"agents"_s, u"agents + Tab"_s},       {u"claude"_s, u"claude + Tab"_s},
        {u"reminders"_s, u"reminders + Tab"_s}, {u"clipboard"_s, u"clipboard + Tab"_s},
        {u"focus"_s, u"focus + Tab"_s},         {u"settings"_s, u"settings + Tab"_s},
    };
    return hints;
}

std::optional<QString> SearchPlaceholderHint::idForMode(const LauncherMode& mode) {
    static const QHash<QString, QString> hintsByOwner = {
        {u"orv.calendar"_s, u"calendar"_s},   {u"orv.contacts"_s, u"contacts"_s},
        {u"orv.reminders"_s, u"reminders"_s}, {u"orv.clipboard"_s, u"clipboard"_s},
        {u"orv.settings"_s, u"settings"_s},   {u"orv.focus"_s, u"focus"_s},
    };
    // One owner has two hints here, so the mode's id decides: "orv.agent.orv-claude" gives
    // "claude", any other mode of this owner "agents".
    if (mode.ownerProviderID == u"orv.agents")
        return mode.id == u"orv.agent.orv-claude" ? u"claude"_s : u"agents"_s;
    const auto hint = hintsByOwner.constFind(mode.ownerProviderID);
    // Modes of owners outside the table have no hint.
    if (hint == hintsByOwner.cend())
        return std::nullopt;
    return *hint;
}

} // namespace Orv
