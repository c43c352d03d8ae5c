// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Reminders/Launcher/AddReminderResult.h"

#include "Core/Formatting/DateStyles.h"
#include "Core/Search/DefaultRowData.h"
#include "PersonalInfo/Reminders/Launcher/ReminderInvocations.h"

using namespace Qt::StringLiterals;

namespace Orv {

// Turns a title and an optional due date into a row whose invocation carries both to the add
// command. `staysOpen` decides whether the row is scored against the query or gets the fixed root
// score. The subtitle is worked out once, at construction, and a date takes precedence over both
// hints, even when the title is empty.
QString AddReminderResult::subtitleFor(const QString& reminderTitle,
                                       const std::optional<QDateTime>& parsedDate) {
    if (parsedDate)
        return u"Due "_s + DateStyles::mediumDateShortTime(*parsedDate);
    if (!reminderTitle.isEmpty())
        return u"No due date detected — Enter to create open-ended"_s;
    return u"Type the reminder text after `remind me to`"_s;
}

// The base is initialised before the members, so it reads the title and date before they are moved
// from. The title "Call" gives the id "orv.reminders.add.Call".
AddReminderResult::AddReminderResult(QString captured, QString reminderTitle,
                                     std::optional<QDateTime> parsedDate, bool staysOpen)
    : PersonalInfoRowResult(u"orv.reminders.add."_s + reminderTitle,
                            reminderTitle.isEmpty() ? u"Add Reminder"_s
                                                    : u"Add Reminder: "_s + reminderTitle,
                            subtitleFor(reminderTitle, parsedDate),
                            ResultIcon::tile(u"plus.circle.fill"_s, TileTint::Orange))
    , m_captured(std::move(captured))
    , m_reminderTitle(std::move(reminderTitle))
    , m_parsedDate(std::move(parsedDate))
    , m_staysOpen(staysOpen) {}

QVariant AddReminderResult::rowData() const {
    return DefaultRowData::withBadge(u"Reminder"_s);
}

CommandInvocation AddReminderResult::primaryInvocation() const {
    return {"orv.reminders.add",
            AnyCommandArgument(AddReminderInvocation{m_reminderTitle, m_parsedDate})};
}

QString AddReminderResult::primaryActionTitle() const {
    return u"Add Reminder"_s;
}

// Leaves out the title, unlike the row's id, so usage adds up across different reminders.
QString AddReminderResult::usageKey() const {
    return u"orv.reminders.add"_s;
}

// At the root the query is ignored: the row scores 900 whatever was typed.
double AddReminderResult::score(const SearchQuery& query) const {
    return m_staysOpen ? PersonalInfoRowResult::score(query) : rootScore;
}

} // namespace Orv
