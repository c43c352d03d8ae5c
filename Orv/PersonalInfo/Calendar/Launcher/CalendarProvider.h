// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Formatting/DateFormatter.h"
#include "Core/Search/LoadMoreResult.h"
#include "PersonalInfo/Calendar/CalendarService.h"
#include "PersonalInfo/Calendar/Launcher/EventResult.h"
#include "PersonalInfo/Launcher/KeptRows.h"
#include "PersonalInfo/Launcher/PersonalInfoProvider.h"

#include <QStringList>

namespace Orv {

/// "orv.calendar": at the root a row that enters the Calendar mode when the
/// text begins a calendar word, and the next meeting to join when it fits a
/// meeting word; in the mode the agenda of the loaded days, filtered by
/// title, with a row that loads seven more days, or one row saying why it is
/// empty. Without calendar access a row asks for it instead.
///
/// Main thread only. Searches wait only on the service; the provider is
/// checked after each wait. Each search asks the service again, which answers
/// a keystroke from the occurrences it keeps for the day; the event rows are
/// kept too (`KeptRows`), so a keystroke words no date again unless an
/// event, the day, the locale or the time zone changed; they are dropped
/// when the mode is left.
class CalendarProvider final : public PersonalInfoProvider {
    Q_OBJECT

public:
    static constexpr int priorityValue = 38;
    /// The agenda's first window, and how much each load-more adds.
    static constexpr int agendaStepDays = 7;
    /// Texts whose beginning the mode entry row answers.
    static const QStringList calendarEntryWords;
    /// Texts a query fits (either begins the other) for the join row.
    static const QStringList joinMeetingWords;

    /// "Show more events…" under the agenda: runs "orv.calendar.loadMore"
    /// with `nextWindowDays` (an int); a default row.
    static LoadMore eventsLoadMore(int nextWindowDays);

    /// Reads `store` through its own calendar service and words the rows'
    /// dates by `dates`; `store`, `clock` and `dates` must outlive the
    /// provider.
    CalendarProvider(CalendarStore& store, Clock& clock,
                     const DateFormatter& dates = DateFormatter::styles(),
                     QObject* parent = nullptr);

    int priority() const override { return priorityValue; }
    QCoro::Task<SearchResultList> search(SearchQuery query) override;
    /// At the root, unless the text asks for the next meeting with access
    /// granted: that one reads the calendars.
    bool answersFromMemory(const SearchQuery& query) const override;
    /// Back to the first window of seven days; the kept rows are dropped.
    QCoro::Task<> didExitMode(LauncherMode mode) override;

    CalendarService& service() { return m_service; }

    /// How many days ahead the agenda reaches.
    int loadedDays() const { return m_loadedDays; }
    /// Widens the agenda to `days` (never narrows it) and searches again.
    void loadMore(int days);

    /// Orv became the active application: the calendars are looked at
    /// afresh and the rows rebuilt. The agenda's window stays.
    void applicationBecameActive();

private:
    // Whether the root text `folded` (trimmed, lower case) asks for the
    // next meeting.
    static bool asksForMeeting(const QString& folded);
    QCoro::Task<SearchResultList> rootResults(QString query);
    QCoro::Task<SearchResultList> agendaResults(QString typed);

    CalendarService m_service;
    const Clock& m_clock;
    const DateFormatter& m_dates;
    KeptRows<CalendarEventSnapshot, EventResult> m_rows;
    int m_loadedDays = agendaStepDays;
};

} // namespace Orv
