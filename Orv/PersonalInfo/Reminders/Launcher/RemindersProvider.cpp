// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Reminders/Launcher/RemindersProvider.h"

#include "Core/Search/ModeKeywordMatch.h"
#include "PersonalInfo/Launcher/PersonalInfoFixedRows.h"
#include "PersonalInfo/Reminders/Launcher/AddReminderResult.h"
#include "PersonalInfo/Reminders/RemindersService.h"

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// Answers launcher searches about reminders in two ways. At the root it awaits nothing: a root
// word gives an entry into the mode, a trigger phrase gives an add row, and an access row follows
// when something is in the way. In its own mode it awaits the incomplete reminders, offers the
// typed text as a new one and lists those whose title contains it. `m_rows` keeps the row objects
// from search to search until the mode is left, and they share `m_duePresets`, whose zone each
// mode search sets.
std::shared_ptr<AccessRequestResult>
accessRow(QString subtitle = u"Grant Orv access to your reminders to surface them here"_s) {
    return std::make_shared<AccessRequestResult>(
        FixedRowTexts{u"orv.reminders.requestAccess"_s, u"Reminders"_s, std::move(subtitle),
                      ResultIcon::tile(u"lock.fill"_s, TileTint::Orange),
                      "orv.reminders.requestAccess"},
        AccessRequestResult::Behaviour::KeepsOpenUnselected);
}

// The access row under an add row that cannot add: it says where a list is
// made ("No task list in ~/.calendars — …").
std::shared_ptr<AccessRequestResult> missingListRow(const QString& blocker) {
    // Only the first letter is raised, since the blocker opens the sentence: "no task list in
    // ~/.calendars" becomes "No task list in ~/.calendars — create one there to add reminders".
    return accessRow(blocker.left(1).toUpper() + blocker.mid(1) +
                     u" — create one there to add reminders"_s);
}

} // namespace

// In lower case, like the folded text they are matched against.
const QStringList RemindersProvider::rootWords{u"reminders"_s, u"todo"_s, u"tasks"_s};

RemindersProvider::RemindersProvider(std::shared_ptr<RemindersService> service, const Clock& clock,
                                     const DateFormatter& dates, QTimeZone zone, QObject* parent)
    : PersonalInfoProvider(u"orv.reminders"_s, u"Reminders"_s,
                           ResultIcon::tile(u"checklist"_s, TileTint::Orange),
                           u"Filter incomplete reminders…"_s, parent)
    , m_service(std::move(service))
    , m_clock(clock)
    , m_dates(dates)
    , m_detector(clock, std::move(zone))
    , m_duePresets(std::make_shared<ReminderDuePresets>(clock)) {}

ParsedReminder RemindersProvider::parse(const QString& text) const {
    // The lambda borrows `this`, which holds because `extractDueDate` calls it before returning
    // and does not keep it.
    return extractDueDate(text,
                          [this](const QString& phrase) { return m_detector.matches(phrase); });
}

QCoro::Task<SearchResultList> RemindersProvider::search(SearchQuery query) {
    if (isInOwnMode(query))
        return modeResults(query.raw());
    return rootResults(query.raw());
}

bool RemindersProvider::answersFromMemory(const SearchQuery& query) const {
    // Must stay the opposite of the test in `search`: `rootResults` never suspends, while
    // `modeResults` may wait for the store.
    return !isInOwnMode(query);
}

QCoro::Task<> RemindersProvider::didExitMode(LauncherMode) {
    m_rows.clear();
    co_return;
}

QCoro::Task<SearchResultList> RemindersProvider::rootResults(QString raw) {
    const QString trimmed = raw.trimmed();
    const QString folded = trimmed.toLower();
    SearchResultList results;
    if (folded.isEmpty())
        co_return results;
    const bool rootWord = matchesModeKeyword(folded, rootWords);
    if (rootWord) {
        results.append(std::make_shared<ModeEntryResult>(
            fixedModeEntry(u"orv.reminders.entry"_s, u"Reminders"_s,
                           u"Browse incomplete reminders"_s, mode().icon, mode())));
    }
    // Offered with or without access: run without it, the add fails and says
    // so, and the access row under it tells where a list comes from.
    std::optional<QString> blocker;
    // Takes the text in the case typed, so the title keeps its capitals. Every phrase ends in a
    // space, which `trimmed` has lost at its end, so "remind " alone offers no add row.
    if (const std::optional<QString> remainder = parseReminderPrefix(trimmed)) {
        ParsedReminder parsed = parse(*remainder);
        results.append(std::make_shared<AddReminderResult>(*remainder, std::move(parsed.title),
                                                           std::move(parsed.dueDate), false));
        blocker = m_service->addBlocker();
    }
    // At most one access row is added, as both kinds carry the same id; the one that names the
    // blocker goes first.
    if (blocker)
        results.append(missingListRow(*blocker));
    else if (rootWord && !m_service->hasAccess())
        results.append(accessRow());
    co_return results;
}

QCoro::Task<SearchResultList> RemindersProvider::modeResults(QString raw) {
    if (!m_service->hasAccess())
        co_return SearchResultList{accessRow()};
    const QPointer<RemindersProvider> self(this);
    // The service lives as long as this task holds it, whatever becomes of
    // the provider.
    const std::shared_ptr<RemindersService> service = m_service;
    const QList<ReminderSnapshot> reminders = co_await service->incompleteReminders();
    // The provider can be destroyed during the await, so this check must come before any use of a
    // member.
    if (!self)
        co_return {};
    const QString trimmed = raw.trimmed();
    const QString folded = trimmed.toLower();
    SearchResultList results;
    if (!trimmed.isEmpty()) {
        ParsedReminder parsed = parse(trimmed);
        // A text that is all date phrase or punctuation leaves no title and gets no add row here;
        // at the root, a trigger phrase gets its row even then.
        if (!parsed.title.isEmpty()) {
            results.append(std::make_shared<AddReminderResult>(trimmed, std::move(parsed.title),
                                                               std::move(parsed.dueDate), true));
        }
    }
    // The one read of the system zone this search makes: the rows' actions
    // read their presets in it until the next search.
    const RowTextContext context = RowTextContext::current(m_clock);
    m_duePresets->setZone(context.timeZone);
    // The rows are read below without another await, so `didExitMode` cannot empty them midway.
    const auto& rows = m_rows.rowsFor(
        reminders, context, [](const ReminderSnapshot& reminder) { return reminder.identifier; },
        [this](const ReminderSnapshot& reminder) {
            return std::make_shared<const ReminderRowResult>(reminder, m_duePresets, m_dates);
        });
    for (const auto& kept : rows) {
        // The whole typed text must occur in the title, date words included: "milk" keeps "Buy
        // milk", "milk tomorrow" does not. An empty text keeps every row.
        if (folded.isEmpty() || kept.foldedTitle.contains(folded))
            results.append(kept.row);
    }
    co_return results;
}

} // namespace Orv
