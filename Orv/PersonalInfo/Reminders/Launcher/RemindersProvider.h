// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Formatting/DateFormatter.h"
#include "PersonalInfo/Launcher/KeptRows.h"
#include "PersonalInfo/Launcher/PersonalInfoProvider.h"
#include "PersonalInfo/Reminders/DateDetector.h"
#include "PersonalInfo/Reminders/Launcher/ReminderParsing.h"
#include "PersonalInfo/Reminders/Launcher/ReminderRowResult.h"

#include <QStringList>

#include <memory>

namespace Orv {

class Clock;
class RemindersService;

/// "orv.reminders": at the root a row that enters the Reminders mode when
/// the text begins a root word (with a row asking for access after it when
/// access is missing), and an add row for a text that begins with a trigger
/// phrase ("remind me to …"), its due date read from the rest. In the mode
/// the incomplete reminders whose titles hold the text, after an add row for
/// the text itself; without access the access row alone.
///
/// Main thread only. The mode's listing waits on the service (never more
/// than its limit); the provider is checked after the wait. Each search
/// reads the access and the store again; the reminder rows are kept across
/// searches (`KeptRows`), so a keystroke words no date again unless the
/// listing, the day, the locale or the time zone changed; they are dropped
/// when the mode is left.
class RemindersProvider final : public PersonalInfoProvider {
    Q_OBJECT

public:
    static constexpr int priorityValue = 37;
    /// Texts whose beginning the mode entry row answers.
    static const QStringList rootWords;

    /// Reads and changes reminders through `service`; reads dates in `zone`
    /// from `clock` and words the rows' dates by `dates`, which both outlive
    /// the provider.
    RemindersProvider(std::shared_ptr<RemindersService> service, const Clock& clock,
                      const DateFormatter& dates = DateFormatter::styles(),
                      QTimeZone zone = QTimeZone::systemTimeZone(), QObject* parent = nullptr);

    int priority() const override { return priorityValue; }
    QCoro::Task<SearchResultList> search(SearchQuery query) override;
    /// At the root: its rows there read no reminder.
    bool answersFromMemory(const SearchQuery& query) const override;
    /// Drops the kept rows.
    QCoro::Task<> didExitMode(LauncherMode mode) override;

    /// The title and due date read from `text`.
    ParsedReminder parse(const QString& text) const;

private:
    QCoro::Task<SearchResultList> rootResults(QString raw);
    QCoro::Task<SearchResultList> modeResults(QString raw);

    std::shared_ptr<RemindersService> m_service;
    const Clock& m_clock;
    const DateFormatter& m_dates;
    DateDetector m_detector;
    /// Shared by the rows it makes; given the zone at each search.
    std::shared_ptr<ReminderDuePresets> m_duePresets;
    KeptRows<ReminderSnapshot, ReminderRowResult> m_rows;
};

} // namespace Orv
