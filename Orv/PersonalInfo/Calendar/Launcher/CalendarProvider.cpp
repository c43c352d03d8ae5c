// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/CalendarProvider.h"

#include "Core/Search/ModeKeywordMatch.h"
#include "PersonalInfo/Calendar/Launcher/CalendarAgendaStateResult.h"
#include "PersonalInfo/Calendar/Launcher/JoinNextMeetingResult.h"
#include "PersonalInfo/Calendar/Launcher/NoUpcomingMeetingResult.h"
#include "PersonalInfo/Launcher/PersonalInfoFixedRows.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// Answers calendar searches: text at the root goes to `rootResults`, text in the provider's own
// mode to `agendaResults`, and both may suspend while the service reads events. They share
// `m_loadedDays`, which `loadMore` widens, `didExitMode` resets and the next agenda search reads.
// Where access is missing, the access row built here is offered. When the application becomes
// active the store is reset before the search is scheduled, so that search sees fresh calendars.
std::shared_ptr<AccessRequestResult> accessRow() {
    return std::make_shared<AccessRequestResult>(
        FixedRowTexts{u"orv.calendar.requestAccess"_s, u"Calendar"_s,
                      u"Grant Orv access to your calendar to surface events here"_s,
                      ResultIcon::tile(u"lock.fill"_s, TileTint::Red),
                      "orv.calendar.requestAccess"},
        AccessRequestResult::Behaviour::KeepsOpen);
}

} // namespace

const QStringList CalendarProvider::calendarEntryWords{u"calendar"_s, u"events"_s, u"schedule"_s,
                                                       u"agenda"_s};
// Keep these in lower case: `search` lowers the typed text, and `asksForMeeting` compares
// case-sensitively.
const QStringList CalendarProvider::joinMeetingWords{u"join"_s, u"next meeting"_s, u"meeting"_s,
                                                     u"next"_s};

CalendarProvider::CalendarProvider(CalendarStore& store, Clock& clock, const DateFormatter& dates,
                                   QObject* parent)
    : PersonalInfoProvider(u"orv.calendar"_s, u"Calendar"_s,
                           ResultIcon::tile(u"calendar"_s, TileTint::Red), u"Filter events…"_s,
                           parent)
    , m_service(store, clock)
    , m_clock(clock)
    , m_dates(dates) {}

QCoro::Task<SearchResultList> CalendarProvider::search(SearchQuery query) {
    // The agenda gets the text in its typed case, because the "no matches" row shows it to the
    // user; the root text is lowered at once.
    if (isInOwnMode(query))
        return agendaResults(query.raw().trimmed());
    return rootResults(query.raw().trimmed().toLower());
}

bool CalendarProvider::answersFromMemory(const SearchQuery& query) const {
    // Must mirror the condition under which `rootResults` waits for `nextMeeting`, or a search
    // that reads the calendars would be reported as answered from memory. "cal" gives true; "meet"
    // gives true only without access.
    return !isInOwnMode(query) &&
           !(asksForMeeting(query.raw().trimmed().toLower()) && m_service.hasAccess());
}

bool CalendarProvider::asksForMeeting(const QString& folded) {
    // The match runs both ways: "me" fits because "meeting" starts with it, "join standup" because
    // it starts with "join". Empty text is ruled out first, since every word starts with the empty
    // string.
    return !folded.isEmpty() && std::ranges::any_of(joinMeetingWords, [&](const QString& word) {
        return folded.startsWith(word) || word.startsWith(folded);
    });
}

QCoro::Task<> CalendarProvider::didExitMode(LauncherMode) {
    m_loadedDays = agendaStepDays;
    m_rows.clear();
    co_return;
}

// `nextWindowDays` is the whole new window, not the step: 14 when seven days are loaded.
LoadMore CalendarProvider::eventsLoadMore(int nextWindowDays) {
    return {
        .id = u"orv.calendar.loadMore"_s,
        .title = u"Show more events…"_s,
        .subtitle = u"Load the next 7 days into the agenda"_s,
        .icon = ResultIcon::tile(u"calendar.badge.plus"_s, TileTint::Red),
        .invocation = {"orv.calendar.loadMore", AnyCommandArgument(nextWindowDays)},
        .actionTitle = u"Load More"_s,
        .rendererKey = std::nullopt,
        .row = {},
    };
}

QCoro::Task<SearchResultList> CalendarProvider::rootResults(QString query) {
    SearchResultList results;
    if (query.isEmpty())
        co_return results;
    const bool entry = matchesModeKeyword(query, calendarEntryWords);
    if (entry)
        results.append(std::make_shared<ModeEntryResult>(fixedModeEntry(
            u"orv.calendar.entry"_s, u"Calendar"_s, u"Browse today's events and join meetings"_s,
            ResultIcon::tile(u"calendar"_s, TileTint::Red), mode())));
    const bool join = asksForMeeting(query);

    // The provider may be destroyed while the coroutine is suspended. The pointer then reads null,
    // and it has to be checked before any member is used again.
    const QPointer<CalendarProvider> self(this);
    // `nextMeeting` also answers none when access is missing, so access is tested first; otherwise
    // the row for no upcoming meeting would appear for calendars that could not be read.
    if (join && m_service.hasAccess()) {
        const std::optional<NextMeetingSnapshot> meeting = co_await m_service.nextMeeting();
        if (!self)
            co_return {};
        if (meeting)
            results.append(std::make_shared<JoinNextMeetingResult>(*meeting));
        else
            results.append(std::make_shared<NoUpcomingMeetingResult>());
    }
    // Read again: access may have changed while the meeting was looked up.
    if (entry && !m_service.hasAccess())
        results.append(accessRow());
    co_return results;
}

QCoro::Task<SearchResultList> CalendarProvider::agendaResults(QString typed) {
    // Without this test, missing access would look like an agenda with no events, as
    // `eventsForward` answers an empty list for both.
    if (!m_service.hasAccess())
        co_return SearchResultList{accessRow()};
    const QPointer<CalendarProvider> self(this);
    // Copied before the wait, because `loadMore` or `didExitMode` may change the member meanwhile.
    // The row texts and the next window must speak of the days actually fetched.
    const int days = m_loadedDays;
    const QList<CalendarEventSnapshot> events = co_await m_service.eventsForward(days);
    if (!self)
        co_return {};

    // Rows are made for all the events and filtered afterwards, so typing changes which rows are
    // picked and not which are kept. No wait follows, so `didExitMode` cannot clear `m_rows` while
    // the loop reads them.
    const auto& rows =
        m_rows.rowsFor(events, RowTextContext::current(m_clock), &EventResult::idFor,
                       [this](const CalendarEventSnapshot& event) {
                           return std::make_shared<const EventResult>(event, m_dates);
                       });
    const QString filter = typed.toLower();
    SearchResultList results;
    for (const auto& kept : rows) {
        if (filter.isEmpty() || kept.foldedTitle.contains(filter))
            results.append(kept.row);
    }
    const int nextWindowDays = days + agendaStepDays;
    // The state row brings its own "Load More Events" action, so the search ends here without a
    // separate load-more row.
    if (results.isEmpty()) {
        results.append(std::make_shared<CalendarAgendaStateResult>(
            filter.isEmpty() ? CalendarAgendaStateResult::noEvents(days, nextWindowDays)
                             : CalendarAgendaStateResult::noMatches(typed, days, nextWindowDays)));
        co_return results;
    }
    if (filter.isEmpty())
        results.append(std::make_shared<LoadMoreResult>(eventsLoadMore(nextWindowDays)));
    co_return results;
}

void CalendarProvider::loadMore(int days) {
    // The maximum guards against stale rows: one built with seven days loaded asks for 14, and if
    // it runs when 21 are loaded, 21 stays. The search is scheduled either way.
    m_loadedDays = std::max(m_loadedDays, days);
    scheduleSearch();
}

void CalendarProvider::applicationBecameActive() {
    m_service.resetStore();
    scheduleSearch();
}

} // namespace Orv
