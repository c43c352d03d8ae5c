// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/CalendarAgendaStateResult.h"

using namespace Qt::StringLiterals;

namespace Orv {

// Builds the single row that stands in for an empty agenda, in one of two wordings chosen by the
// factories. Both go through the private constructor, which fixes the icon and keeps the usage key
// and the next window. That window passes unchanged from the caller into the load-more action as
// the command's argument, so the row itself never works out how many days to add.
CalendarAgendaStateResult::CalendarAgendaStateResult(QString id, QString title, QString subtitle,
                                                     QString usageKey, int nextWindowDays)
    : PersonalInfoRowResult(std::move(id), std::move(title), std::move(subtitle),
                            ResultIcon::tile(u"calendar.badge.exclamationmark"_s, TileTint::Gray))
    , m_usageKey(std::move(usageKey))
    , m_nextWindowDays(nextWindowDays) {}

CalendarAgendaStateResult CalendarAgendaStateResult::noEvents(int days, int nextWindowDays) {
    // For days = 7 and nextWindowDays = 14 the title names the seven days already searched, and
    // only the action carries the 14.
    return {u"orv.calendar.emptyAgenda"_s,
            u"No events in the next "_s + QString::number(days) + u" days"_s,
            u"Open Calendar or load another 7 days"_s, u"orv.calendar.emptyAgenda"_s,
            nextWindowDays};
}

CalendarAgendaStateResult CalendarAgendaStateResult::noMatches(const QString& query, int days,
                                                               int nextWindowDays) {
    // The query is part of the id, so each filter text gives a row of its own; the usage key
    // leaves it out and is the same for them all.
    return {u"orv.calendar.noMatches."_s + query, u"No events matching “"_s + query + u"”"_s,
            u"No matching events in the loaded "_s + QString::number(days) + u"-day agenda"_s,
            u"orv.calendar.noMatches"_s, nextWindowDays};
}

CommandInvocation CalendarAgendaStateResult::primaryInvocation() const {
    return {"orv.calendar.openApp", std::nullopt};
}

QString CalendarAgendaStateResult::primaryActionTitle() const {
    return u"Open Calendar"_s;
}

QList<ResultAction> CalendarAgendaStateResult::actions() const {
    // Held in a variable because the flag below is set on the finished action, before it is put in
    // the list.
    ResultAction loadMore =
        makeAction(u"orv.calendar.action.loadMore"_s, u"Load More Events"_s,
                   u"calendar.badge.plus"_s, Qt::Key_M, Qt::ControlModifier,
                   {"orv.calendar.loadMore", AnyCommandArgument(m_nextWindowDays)});
    // The panel stays in the mode while the longer agenda loads.
    loadMore.keepsPanelOpen = true;
    return {makeAction(u"orv.calendar.action.open"_s, u"Open Calendar"_s, u"calendar"_s, Qt::Key_O,
                       Qt::ControlModifier, {"orv.calendar.openApp", std::nullopt}),
            loadMore};
}

} // namespace Orv
