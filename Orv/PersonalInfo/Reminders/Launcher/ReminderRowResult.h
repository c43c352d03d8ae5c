// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Formatting/DateFormatter.h"
#include "PersonalInfo/Launcher/PersonalInfoRowResult.h"
#include "PersonalInfo/Reminders/ReminderSnapshot.h"

#include <QTimeZone>

#include <optional>

namespace Orv {

class Clock;

/// The due-date presets of the reminder rows' actions (see
/// `ReminderRowResult::duePreset`), read from the clock in a time zone given
/// by id and worked out once per quarter hour of the clock and zone (all they
/// depend on, `quarterHourStretch`), shared by the rows of a listing: the
/// list asks every row it shows for its actions at each publish. The zone is
/// not read here: the system's is a look at the file system, too slow for
/// every row of every publish, so the provider reads it once per search and
/// hands it on (`setZone`); a change of zone shows from the next search.
/// Main thread.
class ReminderDuePresets {
public:
    struct Dates {
        QDateTime today;
        QDateTime tomorrow;
        QDateTime nextWeek;
    };

    /// `clock` outlives the presets; the dates are read in the zone `zoneId`.
    explicit ReminderDuePresets(const Clock& clock,
                                QByteArray zoneId = QTimeZone::systemTimeZoneId());

    /// From now on the dates are read in the zone `zoneId`.
    void setZone(QByteArray zoneId) { m_zoneId = std::move(zoneId); }

    /// The presets for the clock's now, in the zone last set.
    const Dates& current() const;
    /// Changes each time `current` answers other dates than it last did, so
    /// that what is made of them is made again.
    quint64 generation() const { return m_generation; }

private:
    const Clock& m_clock;
    QByteArray m_zoneId;
    mutable std::optional<qint64> m_stretch;
    /// The zone `m_dates` were read in.
    mutable QByteArray m_zone;
    mutable Dates m_dates;
    mutable quint64 m_generation = 0;
};

/// One incomplete reminder of the Reminders mode: Return marks it complete
/// and the panel stays; its actions move its due date, copy its title,
/// delete it or open the reminders application. The default row draws it
/// with the badge "Reminder".
class ReminderRowResult final : public PersonalInfoRowResult {
public:
    /// `clock` outlives the row; the due-date presets are read from it each
    /// time the actions are, in the system time zone as it is now. The due
    /// date is worded by `dates`, once.
    ReminderRowResult(ReminderSnapshot reminder, const Clock& clock,
                      const DateFormatter& dates = DateFormatter::styles());
    /// The same, the presets shared with other rows.
    ReminderRowResult(ReminderSnapshot reminder, std::shared_ptr<const ReminderDuePresets> presets,
                      const DateFormatter& dates = DateFormatter::styles());

    /// The default row's "Reminder" badge.
    QVariant rowData() const override;
    /// "orv.reminders.complete" with the identifier.
    CommandInvocation primaryInvocation() const override;
    /// "Mark Complete".
    QString primaryActionTitle() const override;
    bool keepsPanelOpen() const override { return true; }
    /// `keptTextsScore`: the row is kept from one keystroke to the next
    /// (`KeptRows`).
    double score(const SearchQuery& query) const override;
    /// Mark Complete (Return), Due Tomorrow (Ctrl+T), Due Today (Ctrl+D),
    /// Copy Title (Ctrl+C), Delete Reminder (Ctrl+Backspace), Due Next Week
    /// (Ctrl+W), Clear Due Date (Ctrl+Shift+D), Open Tasks (Ctrl+O). Made
    /// once and kept while the presets stay as they were: the row outlives
    /// many publishes, each of which reads them again.
    QList<ResultAction> actions() const override;

    /// "Due " and the date (`dates`' medium date and short time), and the
    /// list's title, joined by " · "; none without either.
    static std::optional<QString> subtitleFor(const ReminderSnapshot& reminder,
                                              const DateFormatter& dates = DateFormatter::styles());

    /// 09:00 on the date `days` ahead of `now` in `zone` (counted in dates,
    /// so a change of clocks between keeps 09:00); for today, `now` rounded
    /// up to the next quarter hour once 09:00 is past (`todayDueTime`).
    static QDateTime duePreset(int days, const QDateTime& now, const QTimeZone& zone);

    const ReminderSnapshot& reminder() const { return m_reminder; }

private:
    QList<ResultAction> makeActions(const ReminderDuePresets::Dates& presets) const;

    ReminderSnapshot m_reminder;
    std::shared_ptr<const ReminderDuePresets> m_presets;
    mutable QList<ResultAction> m_actions;
    /// The presets' generation `m_actions` were made from; none before.
    mutable std::optional<quint64> m_actionsGeneration;
};

} // namespace Orv
