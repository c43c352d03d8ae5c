// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Reminders/Launcher/ReminderRowResult.h"

#include "Core/Async/Clock.h"
#include "Core/Formatting/DateStyles.h"
#include "PersonalInfo/Reminders/Launcher/ReminderInvocations.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Orv {

std::optional<QString> ReminderRowResult::subtitleFor(const ReminderSnapshot& reminder) {
    QStringList parts;
    if (reminder.dueDate)
        parts << u"Due "_s + DateStyles::mediumDateShortTime(*reminder.dueDate);
    if (reminder.calendarTitle)
        parts << *reminder.calendarTitle;
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u" · "_s);
}

QDateTime ReminderRowResult::duePreset(int days, const QDateTime& now, const QTimeZone& zone) {
    const QDateTime local = now.toTimeZone(zone);
    const QDateTime ahead = local.addDays(days);
    const QDate date = local.date().addDays(days);
    QDateTime preset = QDateTime(date, QTime(9, 0), zone);
    if (!date.isValid() || !preset.isValid())
        preset = ahead.isValid() ? ahead : local;
    if (days == 0 && preset < now)
        return now;
    return preset;
}

ReminderRowResult::ReminderRowResult(ReminderSnapshot reminder, const Clock& clock)
    : PersonalInfoRowResult(u"orv.reminders.row."_s + reminder.identifier, reminder.title,
                            subtitleFor(reminder), ResultIcon::tile(u"circle"_s, TileTint::Orange))
    , m_reminder(std::move(reminder))
    , m_clock(clock) {}

QString ReminderRowResult::typeName() const {
    return u"ReminderRowResult"_s;
}

CommandInvocation ReminderRowResult::primaryInvocation() const {
    return {"orv.reminders.complete", AnyCommandArgument(m_reminder.identifier)};
}

QString ReminderRowResult::primaryActionTitle() const {
    return u"Mark Complete"_s;
}

QList<ResultAction> ReminderRowResult::actions() const {
    const QDateTime now = m_clock.now();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QString& identifier = m_reminder.identifier;
    const auto due = [&](std::optional<QDateTime> date) {
        return CommandInvocation{
            "orv.reminders.setDueDate",
            AnyCommandArgument(ReminderDueDateInvocation{identifier, std::move(date)})};
    };
    return {
        makeAction(u"orv.reminders.action.complete"_s, u"Mark Complete"_s, u"checkmark.circle"_s,
                   Qt::Key_Return, Qt::NoModifier,
                   {"orv.reminders.complete", AnyCommandArgument(identifier)}),
        makeAction(u"orv.reminders.action.dueTomorrow"_s, u"Due Tomorrow"_s,
                   u"calendar.badge.clock"_s, Qt::Key_T, Qt::ControlModifier,
                   due(duePreset(1, now, zone))),
        makeAction(u"orv.reminders.action.dueToday"_s, u"Due Today"_s, u"calendar"_s, Qt::Key_D,
                   Qt::ControlModifier, due(duePreset(0, now, zone))),
        makeAction(u"orv.reminders.action.copyTitle"_s, u"Copy Title"_s, u"doc.on.doc"_s, Qt::Key_C,
                   Qt::ControlModifier,
                   {"orv.reminders.copyTitle", AnyCommandArgument(m_reminder.title)}),
        makeAction(u"orv.reminders.action.delete"_s, u"Delete Reminder"_s, u"trash"_s,
                   Qt::Key_Backspace, Qt::ControlModifier,
                   {"orv.reminders.delete", AnyCommandArgument(identifier)}),
        makeAction(u"orv.reminders.action.dueNextWeek"_s, u"Due Next Week"_s,
                   u"calendar.badge.plus"_s, Qt::Key_W, Qt::ControlModifier,
                   due(duePreset(7, now, zone))),
        makeAction(u"orv.reminders.action.clearDueDate"_s, u"Clear Due Date"_s,
                   u"calendar.badge.minus"_s, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier,
                   due(std::nullopt)),
        makeAction(u"orv.reminders.action.openApp"_s, u"Open Reminders.app"_s, u"checklist"_s,
                   Qt::Key_O, Qt::ControlModifier, {"orv.reminders.openApp", std::nullopt}),
    };
}

} // namespace Orv
