// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Reminders/Launcher/ReminderRowResult.h"

#include "Core/Async/Clock.h"
#include "Core/Search/DefaultRowData.h"
#include "Core/Time/WallClockTime.h"
#include "PersonalInfo/Reminders/Launcher/ReminderInvocations.h"
#include "PersonalInfo/Reminders/TodayDueTime.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Orv {

// Builds a reminder's row and its actions, whose due dates come from presets that several rows can
// share. `actions` first calls `ReminderDuePresets::current`, which brings the dates up to date
// and raises the generation when they change, and then compares that generation with the one its
// kept list was made from. The order matters, since `generation` only reports a number and
// refreshes nothing. Both caches are mutable members written from const methods without a lock.
std::optional<QString> ReminderRowResult::subtitleFor(const ReminderSnapshot& reminder,
                                                      const DateFormatter& dates) {
    QStringList parts;
    if (reminder.dueDate)
        parts << u"Due "_s + dates.mediumDateShortTime(*reminder.dueDate);
    if (reminder.calendarTitle)
        parts << *reminder.calendarTitle;
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u" · "_s);
}

QDateTime ReminderRowResult::duePreset(int days, const QDateTime& now, const QTimeZone& zone) {
    // Days are counted from the date in `zone`, not the one `now` carries: 23:30 UTC on the 3rd is
    // already the 4th two hours further east, so one day ahead is the 5th.
    const QDateTime local = now.toTimeZone(zone);
    const QDateTime ahead = local.addDays(days);
    const QDate date = local.date().addDays(days);
    QDateTime preset = wallClockTime(date, QTime(9, 0), zone);
    // When 09:00 on that date gives no valid time, the present time of day `days` ahead stands in,
    // and failing that the present moment.
    if (!preset.isValid())
        preset = ahead.isValid() ? ahead : local;
    // Of the presets in use, only today's 09:00 can already be past, so the later ones skip
    // `todayDueTime`.
    return days == 0 ? todayDueTime(preset, now) : preset;
}

ReminderDuePresets::ReminderDuePresets(const Clock& clock, QByteArray zoneId)
    : m_clock(clock)
    , m_zoneId(std::move(zoneId)) {}

const ReminderDuePresets::Dates& ReminderDuePresets::current() const {
    const QDateTime now = m_clock.now();
    const qint64 stretch = quarterHourStretch(now);
    // `m_stretch` is empty before the first call and so equals no number, which makes that call
    // work the dates out. `setZone` only stores the id; a new zone is noticed here.
    if (m_stretch == stretch && m_zone == m_zoneId)
        return m_dates;
    const QTimeZone zone(m_zoneId);
    Dates dates{ReminderRowResult::duePreset(0, now, zone),
                ReminderRowResult::duePreset(1, now, zone),
                ReminderRowResult::duePreset(7, now, zone)};
    // Equal instants in another zone are other dates: they are worded in it.
    if (!m_stretch || m_zone != m_zoneId || dates.today != m_dates.today ||
        dates.tomorrow != m_dates.tomorrow || dates.nextWeek != m_dates.nextWeek) {
        m_dates = std::move(dates);
        // A new quarter hour alone does not raise it: from 07:05 to 07:20 the stretch changes, yet
        // all three presets stay at 09:00 and the rows keep their actions.
        ++m_generation;
    }
    // Stored even when the dates came out equal, so later calls in the same stretch return early.
    m_stretch = stretch;
    m_zone = m_zoneId;
    return m_dates;
}

// These presets belong to this row alone; their zone id is read once, here, by the default
// argument.
ReminderRowResult::ReminderRowResult(ReminderSnapshot reminder, const Clock& clock,
                                     const DateFormatter& dates)
    : ReminderRowResult(std::move(reminder), std::make_shared<ReminderDuePresets>(clock), dates) {}

// The base is initialised before the members, so the identifier, title and subtitle are read
// before `m_reminder` takes the reminder by move.
ReminderRowResult::ReminderRowResult(ReminderSnapshot reminder,
                                     std::shared_ptr<const ReminderDuePresets> presets,
                                     const DateFormatter& dates)
    : PersonalInfoRowResult(u"orv.reminders.row."_s + reminder.identifier, reminder.title,
                            subtitleFor(reminder, dates),
                            ResultIcon::tile(u"circle"_s, TileTint::Orange))
    , m_reminder(std::move(reminder))
    , m_presets(std::move(presets)) {}

QVariant ReminderRowResult::rowData() const {
    return DefaultRowData::withBadge(u"Reminder"_s);
}

double ReminderRowResult::score(const SearchQuery& query) const {
    return keptTextsScore(query);
}

CommandInvocation ReminderRowResult::primaryInvocation() const {
    return {"orv.reminders.complete", AnyCommandArgument(m_reminder.identifier)};
}

QString ReminderRowResult::primaryActionTitle() const {
    return u"Mark Complete"_s;
}

QList<ResultAction> ReminderRowResult::actions() const {
    const ReminderDuePresets::Dates& presets = m_presets->current();
    // The empty optional of a new row differs from every generation, so its first call makes the
    // list.
    if (m_actionsGeneration != m_presets->generation()) {
        m_actions = makeActions(presets);
        m_actionsGeneration = m_presets->generation();
    }
    return m_actions;
}

QList<ResultAction> ReminderRowResult::makeActions(const ReminderDuePresets::Dates& presets) const {
    const QString& identifier = m_reminder.identifier;
    const auto due = [&](std::optional<QDateTime> date) {
        return CommandInvocation{
            "orv.reminders.setDueDate",
            AnyCommandArgument(ReminderDueDateInvocation{identifier, std::move(date)})};
    };
    const auto with = [](CommandID command, const QString& argument) {
        return CommandInvocation{std::move(command), AnyCommandArgument(argument)};
    };
    // `verb` only ends the action's id, as in "orv.reminders.action.dueToday"; it does not name
    // the command. The three due verbs and `clearDueDate` all run "orv.reminders.setDueDate".
    struct Action {
        const char16_t* verb;
        const char16_t* title;
        const char16_t* symbol;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        CommandInvocation invocation;
    };
    // The actions are listed in the order of this table. The first must stay in step with
    // `primaryInvocation` and `primaryActionTitle`, which name the same command and title.
    const Action table[] = {
        {u"complete", u"Mark Complete", u"checkmark.circle", Qt::Key_Return, Qt::NoModifier,
         with("orv.reminders.complete", identifier)},
        {u"dueTomorrow", u"Due Tomorrow", u"calendar.badge.clock", Qt::Key_T, Qt::ControlModifier,
         due(presets.tomorrow)},
        {u"dueToday", u"Due Today", u"calendar", Qt::Key_D, Qt::ControlModifier,
         due(presets.today)},
        {u"copyTitle", u"Copy Title", u"doc.on.doc", Qt::Key_C, Qt::ControlModifier,
         with("orv.reminders.copyTitle", m_reminder.title)},
        {u"delete", u"Delete Reminder", u"trash", Qt::Key_Backspace, Qt::ControlModifier,
         with("orv.reminders.delete", identifier)},
        {u"dueNextWeek", u"Due Next Week", u"calendar.badge.plus", Qt::Key_W, Qt::ControlModifier,
         due(presets.nextWeek)},
        {u"clearDueDate", u"Clear Due Date", u"calendar.badge.minus", Qt::Key_D,
         Qt::ControlModifier | Qt::ShiftModifier, due(std::nullopt)},
        {u"openApp",
         u"Open Tasks",
         u"checklist",
         Qt::Key_O,
         Qt::ControlModifier,
         {"orv.reminders.openApp", std::nullopt}},
    };
    QList<ResultAction> actions;
    for (const Action& action : table) {
        actions.append(makeAction(
            u"orv.reminders.action."_s + QStringView(action.verb), QString::fromUtf16(action.title),
            QString::fromUtf16(action.symbol), action.key, action.modifiers, action.invocation));
    }
    return actions;
}

} // namespace Orv
