// SPDX-License-Identifier: GPL-3.0-or-later
// The reminders in the launcher over the fake store, registered as the
// application registers them: the root and mode rows with and without
// access, the add row read from typed text, the reminder rows' texts,
// actions and due-date presets, and the commands they run.

#include "Core/Formatting/DateStyles.h"
#include "Core/Search/SearchModel.h"
#include "CountingDateFormatter.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "PersonalInfo/Launcher/OpenHandlerApplicationCommand.h"
#include "PersonalInfo/Launcher/PersonalInfoFixedRows.h"
#include "PersonalInfo/Reminders/Launcher/AddReminderResult.h"
#include "PersonalInfo/Reminders/Launcher/ReminderInvocations.h"
#include "PersonalInfo/Reminders/Launcher/ReminderRowResult.h"
#include "PersonalInfo/Reminders/Launcher/RemindersInstall.h"
#include "PersonalInfo/Reminders/Launcher/RemindersProvider.h"
#include "Platform/fake/FakeApplicationLauncher.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeDefaultApplications.h"
#include "Platform/fake/FakeReminderStore.h"
#include "Platform/fake/FakeUserEventTime.h"
#include "ScopedEnvironmentVariable.h"
#include "SearchFakes.h"

#include <QCoro/QCoroTask>

#include <ctime>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace Orv::Testing;

namespace {

using Status = PermissionStatus;

const QString entryId = u"orv.reminders.entry"_s;
const QString accessId = u"orv.reminders.requestAccess"_s;

// Thursday 26 March 2026, 10:00 UTC (tests run in UTC).
const QDateTime thursday(QDate(2026, 3, 26), QTime(10, 0), Qt::UTC);
const QDateTime tomorrowAtNine(QDate(2026, 3, 27), QTime(9, 0), Qt::UTC);

QString addId(const QString& title) {
    return u"orv.reminders.add."_s + title;
}

QString rowId(const QString& identifier) {
    return u"orv.reminders.row."_s + identifier;
}

FakeReminderStore::Saved saved(const QString& id, const QString& title) {
    return {id, title, std::nullopt, u"Home"_s, false};
}

ReminderSnapshot snapshot(std::optional<QDateTime> due, std::optional<QString> list) {
    return {u"r1"_s, u"Water plants"_s, std::move(due), std::move(list)};
}

QDateTime utc(int year, int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

QDateTime madrid(int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute),
                     QTimeZone(QByteArrayLiteral("Europe/Madrid")));
}

// A result scored by the shared rule through the texts cache, as results
// made afresh for each search are.
class SharedRuleResult final : public FixedResult {
public:
    SharedRuleResult(const QString& title, std::optional<QString> subtitle)
        : FixedResult(u"shared"_s, 0, title)
        , m_subtitle(std::move(subtitle)) {}
    std::optional<QString> subtitle() const override { return m_subtitle; }
    double score(const SearchQuery& query) const override { return titleAndSubtitleScore(query); }

private:
    std::optional<QString> m_subtitle;
};

} // namespace

class RemindersProviderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_harness = std::make_unique<SearchHarness>();
        m_harness->clock.setNow(thursday);
        m_store = std::make_unique<FakeReminderStore>();
        m_store->reminders() = {saved(u"a"_s, u"Call dentist"_s), saved(u"b"_s, u"Recall order"_s),
                                saved(u"c"_s, u"Buy milk"_s)};
        m_clipboard = std::make_unique<FakeClipboard>();
        m_launcher = std::make_unique<FakeApplicationLauncher>();
        m_defaults = std::make_unique<FakeDefaultApplications>();
        m_dates = std::make_unique<CountingDateFormatter>();
        m_eventTime.time = 4242;
        registerWithDefaults();
    }
    // Registers the feature as the application does, with the handlers of
    // `m_defaults` installed.
    void registerWithDefaults() {
        m_provider =
            installReminders(m_harness->contributions, m_harness->commands,
                             RemindersServices{*m_store, m_harness->clock, *m_clipboard,
                                               *m_launcher, *m_defaults, m_eventTime, *m_dates});
        m_provider->setSearchModel(&m_harness->model);
    }
    void cleanup() {
        m_provider.reset();
        m_harness.reset();
    }

    // The root: the entry row for the beginning of a root word, the add row
    // after a trigger phrase, and the access row after the entry row without
    // access.
    void root_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        row("Tasks") << u"  Tasks \n"_s << true << true << QStringList{entryId};
        row("ta") << u"ta"_s << true << true << QStringList{entryId};
        row("task list") << u"task list"_s << true << true << QStringList{};
        row("remind begins reminders") << u"remind"_s << true << true << QStringList{entryId};
        row("a trigger phrase") << u"remind me to buy milk"_s << true << true
                                << QStringList{addId(u"buy milk"_s)};
        row("in the case typed") << u"ADD REMINDER TO Buy Milk"_s << true << true
                                 << QStringList{addId(u"Buy Milk"_s)};
        row("only a date: the add row still")
            << u"remind me tomorrow"_s << true << true << QStringList{addId(QString())};
        row("reminders without access")
            << u"reminders"_s << false << true << QStringList{entryId, accessId};
        row("a trigger phrase without access")
            << u"remind me to pay"_s << false << true << QStringList{addId(u"pay"_s)};
        // Nowhere to add: the access row under the add row says where a list
        // comes from.
        row("a trigger phrase with no list")
            << u"remind me to pay"_s << true << false << QStringList{addId(u"pay"_s), accessId};
        row("a trigger phrase with no list and no access")
            << u"remind me to pay"_s << false << false << QStringList{addId(u"pay"_s), accessId};
        row("a root word with no list") << u"tasks"_s << true << false << QStringList{entryId};
        row("blank") << u"  "_s << false << true << QStringList{};
    }
    void root() {
        QFETCH(QString, query);
        QFETCH(bool, access);
        QFETCH(bool, hasList);
        QFETCH(QStringList, expected);
        m_store->setAccessStatus(access ? Status::Granted : Status::Denied);
        if (!hasList)
            m_store->setDefaultList(std::nullopt);
        verifyAnswersFromMemory(*m_provider, SearchQuery(query), true);
        QCOMPARE(idsOf(QCoro::waitFor(m_provider->search(SearchQuery(query)))), expected);
        QCOMPARE(m_store->fetchCount(), 0);
    }

    // The mode: the add row for the text without its date, then the
    // reminders whose titles hold the whole text; without access the access
    // row alone, the store not asked.
    void mode_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("access");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        row("call, in any case, within a word")
            << u"call"_s << true << QStringList{addId(u"call"_s), rowId(u"a"_s), rowId(u"b"_s)};
        row("blank lists all, in the service's order")
            << u" "_s << true << QStringList{rowId(u"c"_s), rowId(u"a"_s), rowId(u"b"_s)};
        row("only a date: no add row, no match") << u"tomorrow"_s << true << QStringList{};
        row("the filter keeps the date phrase")
            << u"buy milk tomorrow"_s << true << QStringList{addId(u"buy milk"_s)};
        row("without access") << u"call"_s << false << QStringList{accessId};
    }
    void mode() {
        QFETCH(QString, query);
        QFETCH(bool, access);
        QFETCH(QStringList, expected);
        m_store->setAccessStatus(access ? Status::Granted : Status::Denied);
        // The mode reads the reminders: not from memory.
        QVERIFY(!m_provider->answersFromMemory(SearchQuery(query, m_provider->mode())));
        QCOMPARE(idsOf(QCoro::waitFor(m_provider->search(SearchQuery(query, m_provider->mode())))),
                 expected);
        QCOMPARE(m_store->fetchCount(), access ? 1 : 0);
    }

    // The root's add row: its due date read from the text, its texts, what
    // it runs, and a score that keeps it in the list.
    void addRowAtTheRoot() {
        const SearchQuery query(u"Remind me to Call Mom tomorrow at 5pm"_s);
        const SearchResultList rows = QCoro::waitFor(m_provider->search(query));
        QCOMPARE(rows.size(), 1);
        const auto* add = dynamic_cast<const AddReminderResult*>(rows[0].get());
        QVERIFY(add);
        const QDateTime due = utc(2026, 3, 27, 17);
        QCOMPARE(add->captured(), u"Call Mom tomorrow at 5pm"_s);
        QCOMPARE(add->title(), u"Add Reminder: Call Mom"_s);
        QCOMPARE(add->subtitle(), u"Due "_s + DateStyles::mediumDateShortTime(due));
        QCOMPARE(add->icon(), ResultIcon::tile(u"plus.circle.fill"_s, TileTint::Orange));
        QCOMPARE(add->primaryActionTitle(), u"Add Reminder"_s);
        QCOMPARE(add->usageKey(), u"orv.reminders.add"_s);
        QVERIFY(!add->keepsPanelOpen());
        QVERIFY(!add->prefersSelection());
        QCOMPARE(add->score(query), AddReminderResult::rootScore);
        const CommandInvocation run = add->primaryInvocation();
        QCOMPARE(run.id.value, u"orv.reminders.add"_s);
        const auto* argument = commandArgument<AddReminderInvocation>(run.argument);
        QVERIFY(argument);
        QCOMPARE(*argument, (AddReminderInvocation{u"Call Mom"_s, due}));
    }

    // The add row's texts without a date, with and without a title.
    void addRowTexts_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("rowTitle");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("a title") << u"buy milk"_s << u"Add Reminder: buy milk"_s
                                 << u"No due date detected — Enter to create open-ended"_s;
        QTest::newRow("no title") << QString() << u"Add Reminder"_s
                                  << u"Type the reminder text after `remind me to`"_s;
    }
    void addRowTexts() {
        QFETCH(QString, title);
        QFETCH(QString, rowTitle);
        QFETCH(QString, subtitle);
        const AddReminderResult row(title, title, std::nullopt, true);
        QCOMPARE(row.title(), rowTitle);
        QCOMPARE(row.subtitle(), subtitle);
        QVERIFY(row.keepsPanelOpen());
        // In the mode the row is scored as any.
        QCOMPARE(row.score(SearchQuery(u"zzz"_s)), 0.0);
    }

    // The fixed rows as the Part words them.
    void fixedRows() {
        m_store->setAccessStatus(Status::Denied);
        const SearchResultList rows = QCoro::waitFor(m_provider->search(SearchQuery(u"todo"_s)));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]->title(), u"Reminders"_s);
        QCOMPARE(rows[0]->subtitle(), u"Browse incomplete reminders"_s);
        QCOMPARE(rows[0]->mode(), m_provider->mode());
        QCOMPARE(rows[0]->primaryInvocation().id, CommandInvocation::noop().id);
        QVERIFY(dynamic_cast<const ModeEntryResult*>(rows[0].get()));
        QCOMPARE(rows[1]->title(), u"Reminders"_s);
        QCOMPARE(rows[1]->subtitle(), u"Grant Orv access to your reminders to surface them here"_s);
        QCOMPARE(rows[1]->icon(), ResultIcon::tile(u"lock.fill"_s, TileTint::Orange));
        QCOMPARE(rows[1]->primaryActionTitle(), u"Grant Access"_s);
        QVERIFY(dynamic_cast<const AccessRequestResult*>(rows[1].get()));
        QVERIFY(rows[1]->keepsPanelOpen());
        QVERIFY(!rows[1]->prefersSelection());
        const LauncherMode& mode = m_provider->mode();
        QCOMPARE(mode.id, u"orv.reminders"_s);
        QCOMPARE(mode.displayName, u"Reminders"_s);
        QCOMPARE(mode.icon, ResultIcon::tile(u"checklist"_s, TileTint::Orange));
        QCOMPARE(mode.placeholder, u"Filter incomplete reminders…"_s);
        QCOMPARE(mode.ownerProviderID, u"orv.reminders"_s);
        QCOMPARE(m_provider->priority(), 37);
    }

    // The reminder row's subtitle holds what it has; its title is plain.
    void rowSubtitle_data() {
        QTest::addColumn<ReminderSnapshot>("reminder");
        QTest::addColumn<std::optional<QString>>("subtitle");
        const QDateTime due = utc(2026, 3, 27, 9);
        const QString dueText = u"Due "_s + DateStyles::mediumDateShortTime(due);
        QTest::newRow("due and list")
            << snapshot(due, u"Home"_s) << std::optional<QString>(dueText + u" · Home"_s);
        QTest::newRow("due only") << snapshot(due, std::nullopt) << std::optional(dueText);
        QTest::newRow("list only")
            << snapshot(std::nullopt, u"<b>Home</b>"_s) << std::optional(u"<b>Home</b>"_s);
        QTest::newRow("neither") << snapshot(std::nullopt, std::nullopt)
                                 << std::optional<QString>();
    }
    void rowSubtitle() {
        QFETCH(ReminderSnapshot, reminder);
        QFETCH(std::optional<QString>, subtitle);
        const ReminderRowResult row(reminder, m_harness->clock);
        QCOMPARE(row.subtitle(), subtitle);
        QCOMPARE(row.id(), rowId(u"r1"_s));
        QCOMPARE(row.usageKey(), row.id());
        QCOMPARE(row.title(), u"Water plants"_s);
        QCOMPARE(row.icon(), ResultIcon::tile(u"circle"_s, TileTint::Orange));
        QCOMPARE(row.primaryActionTitle(), u"Mark Complete"_s);
        QCOMPARE(row.primaryInvocation().id.value, u"orv.reminders.complete"_s);
        QVERIFY(row.keepsPanelOpen());
    }

    // A row's texts are worded once per store snapshot: typing filters the
    // rows kept, a changed reminder alone is worded again, and a new day or
    // another locale words every row again.
    void rowTexts_keptPerSnapshot() {
        QList<FakeReminderStore::Saved>& saved = m_store->reminders();
        for (qsizetype i = 0; i < saved.size(); ++i)
            saved[i].due = ReminderDueComponents{2026, 4, 1 + int(i), 9, 30};
        const auto subtitles = [this](const QString& typed) {
            QStringList texts;
            for (const auto& row : listed(typed))
                texts << row->subtitle().value_or(QString());
            return texts;
        };
        const auto dueText = [](int day, int hour = 9) -> QString {
            return u"Due "_s + DateStyles::mediumDateShortTime(utc(2026, 4, day, hour, 30)) +
                   u" · Home"_s;
        };

        for (const QString& typed : {u""_s, u"c"_s, u"ca"_s, u"cal"_s, u"ca"_s, u""_s})
            listed(typed);
        QCOMPARE(m_dates->calls(), 3);
        QCOMPARE(subtitles(QString()), (QStringList{dueText(1), dueText(2), dueText(3)}));

        saved[1].due = ReminderDueComponents{2026, 4, 2, 17, 30};
        QCOMPARE(subtitles(u"order"_s), QStringList{dueText(2, 17)});
        QCOMPARE(m_dates->calls(), 4);
        listed(u"orde"_s);
        QCOMPARE(m_dates->calls(), 4);

        // Past midnight: worded again once.
        m_harness->clock.setNow(thursday.addDays(1));
        listed(QString());
        listed(u"c"_s);
        QCOMPARE(m_dates->calls(), 7);

        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QStringList german = subtitles(u"dentist"_s);
        const QString germanDue = DateStyles::mediumDateShortTime(utc(2026, 4, 1, 9, 30));
        QLocale::setDefault(before);
        QCOMPARE(german, QStringList{u"Due "_s + germanDue + u" · Home"_s});
        QVERIFY(germanDue != DateStyles::mediumDateShortTime(utc(2026, 4, 1, 9, 30)));
        QCOMPARE(subtitles(u"dentist"_s), QStringList{dueText(1)});

        // Leaving the mode drops the rows; the next listing words them again.
        const int beforeLeaving = m_dates->calls();
        QCoro::waitFor(m_provider->didExitMode(m_provider->mode()));
        listed(QString());
        QCOMPARE(m_dates->calls(), beforeLeaving + 3);
    }

    // The eight actions in order with their keys and what they run; the
    // presets are read from the clock when the actions are.
    void rowActions() {
        FakeClock clock(utc(2026, 3, 26, 8));
        const ReminderRowResult row(snapshot(std::nullopt, u"Home"_s), clock);
        struct Expected {
            const char* title;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* command;
        };
        const QList<Expected> expected{
            {"Mark Complete", Qt::Key_Return, Qt::NoModifier, "orv.reminders.complete"},
            {"Due Tomorrow", Qt::Key_T, Qt::ControlModifier, "orv.reminders.setDueDate"},
            {"Due Today", Qt::Key_D, Qt::ControlModifier, "orv.reminders.setDueDate"},
            {"Copy Title", Qt::Key_C, Qt::ControlModifier, "orv.reminders.copyTitle"},
            {"Delete Reminder", Qt::Key_Backspace, Qt::ControlModifier, "orv.reminders.delete"},
            {"Due Next Week", Qt::Key_W, Qt::ControlModifier, "orv.reminders.setDueDate"},
            {"Clear Due Date", Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier,
             "orv.reminders.setDueDate"},
            {"Open Tasks", Qt::Key_O, Qt::ControlModifier, "orv.reminders.openApp"},
        };
        const QList<ResultAction> actions = row.actions();
        QCOMPARE(actions.size(), expected.size());
        for (qsizetype i = 0; i < actions.size(); ++i) {
            QCOMPARE(actions[i].title, QString::fromUtf8(expected[i].title));
            QCOMPARE(actions[i].shortcut, expected[i].key);
            QCOMPARE(actions[i].modifiers, expected[i].modifiers);
            QCOMPARE(actions[i].invocation.id.value, QString::fromLatin1(expected[i].command));
            QVERIFY(!actions[i].keepsPanelOpen);
            QVERIFY(!actions[i].confirmationToast);
        }
        const auto dueOf = [&](qsizetype index) {
            const auto* due =
                commandArgument<ReminderDueDateInvocation>(actions[index].invocation.argument);
            return due ? std::optional(*due) : std::nullopt;
        };
        QCOMPARE(dueOf(1), (ReminderDueDateInvocation{u"r1"_s, utc(2026, 3, 27, 9)}));
        QCOMPARE(dueOf(2), (ReminderDueDateInvocation{u"r1"_s, utc(2026, 3, 26, 9)}));
        QCOMPARE(dueOf(5), (ReminderDueDateInvocation{u"r1"_s, utc(2026, 4, 2, 9)}));
        QCOMPARE(dueOf(6), (ReminderDueDateInvocation{u"r1"_s, std::nullopt}));
        QCOMPARE(*commandArgument<QString>(actions[0].invocation.argument), u"r1"_s);
        QCOMPARE(*commandArgument<QString>(actions[3].invocation.argument), u"Water plants"_s);
        QCOMPARE(*commandArgument<QString>(actions[4].invocation.argument), u"r1"_s);
        QVERIFY(!actions[7].invocation.argument);

        // Read again later: the presets follow the clock.
        clock.setNow(utc(2026, 3, 26, 10, 7));
        const QList<ResultAction> later = row.actions();
        QCOMPARE(*commandArgument<ReminderDueDateInvocation>(later[2].invocation.argument),
                 (ReminderDueDateInvocation{u"r1"_s, utc(2026, 3, 26, 10, 15)}));
        clock.setNow(utc(2026, 3, 27, 8));
        QCOMPARE(*commandArgument<ReminderDueDateInvocation>(row.actions()[1].invocation.argument),
                 (ReminderDueDateInvocation{u"r1"_s, utc(2026, 3, 28, 9)}));
    }

    // A row's actions are made once and read again as they are while the
    // presets stay (the list reads them at every publish); once the clock
    // moves the presets they are made again with the new dates.
    void rowActionsKept_data() {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("then");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QDateTime>("today");
        QTest::addColumn<QDateTime>("tomorrow");
        QTest::newRow("within the quarter hour")
            << utc(2026, 3, 26, 10, 1) << utc(2026, 3, 26, 10, 14) << true
            << utc(2026, 3, 26, 10, 15) << utc(2026, 3, 27, 9);
        QTest::newRow("on the quarter hour it rounds to")
            << utc(2026, 3, 26, 10, 1) << utc(2026, 3, 26, 10, 15) << true
            << utc(2026, 3, 26, 10, 15) << utc(2026, 3, 27, 9);
        QTest::newRow("a second past that quarter hour")
            << utc(2026, 3, 26, 10, 1) << utc(2026, 3, 26, 10, 15).addSecs(1) << false
            << utc(2026, 3, 26, 10, 30) << utc(2026, 3, 27, 9);
        QTest::newRow("from 23:50 to midnight")
            << utc(2026, 3, 26, 23, 50) << utc(2026, 3, 27, 0) << false << utc(2026, 3, 27, 9)
            << utc(2026, 3, 28, 9);
    }
    void rowActionsKept() {
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, then);
        QFETCH(bool, kept);
        QFETCH(QDateTime, today);
        QFETCH(QDateTime, tomorrow);
        FakeClock clock(first);
        const ReminderRowResult row(snapshot(std::nullopt, u"Home"_s), clock);
        const QList<ResultAction> before = row.actions();
        clock.setNow(then);
        const QList<ResultAction> after = row.actions();
        QCOMPARE(after.isSharedWith(before), kept);
        const auto dueOf = [&](qsizetype index) {
            return commandArgument<ReminderDueDateInvocation>(after[index].invocation.argument)
                ->dueDate;
        };
        QCOMPARE(dueOf(2), std::optional(today));
        QCOMPARE(dueOf(1), std::optional(tomorrow));
        QCOMPARE(after.size(), before.size());
    }

    // The presets are read in the system zone of the last search: a row keeps
    // that zone until the next search, which shows a change of zone to the
    // rows listed before it too.
    void rowActionsFollowTheZoneOfTheLastSearch() {
        const auto dueTomorrow = [](const SearchResult& row) {
            return commandArgument<ReminderDueDateInvocation>(row.actions()[1].invocation.argument)
                ->dueDate;
        };
        // Thursday 10:00 UTC is 19:00 in Tokyo, where tomorrow at 09:00 is
        // 00:00 UTC.
        const QDateTime tomorrowInTokyo = utc(2026, 3, 27, 0);
        const SearchResultList before = listed(u"dentist"_s);
        QCOMPARE(before.size(), 1);
        QCOMPARE(dueTomorrow(*before[0]), std::optional(tomorrowAtNine));
        {
            const ScopedEnvironmentVariable timeZone("TZ", QByteArray("Asia/Tokyo"));
            ::tzset();
            QCOMPARE(dueTomorrow(*before[0]), std::optional(tomorrowAtNine));
            const SearchResultList after = listed(u"dentist"_s);
            QCOMPARE(after.size(), 1);
            QCOMPARE(dueTomorrow(*after[0]), std::optional(tomorrowInTokyo));
            QCOMPARE(dueTomorrow(*before[0]), std::optional(tomorrowInTokyo));
        }
        ::tzset();
        QCOMPARE(dueTomorrow(*before[0]), std::optional(tomorrowInTokyo));
        const SearchResultList back = listed(QString());
        QCOMPARE(dueTomorrow(*back[0]), std::optional(tomorrowAtNine));
        QCOMPARE(dueTomorrow(*before[0]), std::optional(tomorrowAtNine));
    }

    // A row scores as the shared rule does, title and subtitle alike, on
    // every search it is kept for, not only the first.
    void rowScore_data() {
        QTest::addColumn<QString>("query");
        for (const char* query : {"", "water", "Plants", "wp", "wtr", "home", "due", "zzz"})
            QTest::newRow(query) << QString::fromUtf8(query);
    }
    void rowScore() {
        QFETCH(QString, query);
        FakeClock clock(thursday);
        const ReminderRowResult row(snapshot(tomorrowAtNine, u"Home"_s), clock);
        const SharedRuleResult shared(row.title(), row.subtitle());
        for (const QString& text : {u"w"_s, query, query}) {
            const SearchQuery search(text);
            QCOMPARE(row.score(search), shared.score(search));
        }
    }

    // The presets: 09:00 on the local date 0, 1 or 7 days ahead; today keeps
    // the later of 09:00 and now rounded up to the next quarter hour.
    void presets_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("expected");
        const QByteArray utcZone("UTC");
        const QByteArray madridZone("Europe/Madrid");
        QTest::newRow("today, read at 08:00")
            << 0 << utc(2026, 3, 26, 8) << utcZone << utc(2026, 3, 26, 9);
        QTest::newRow("today, read at 10:15")
            << 0 << utc(2026, 3, 26, 10, 15) << utcZone << utc(2026, 3, 26, 10, 15);
        QTest::newRow("today, read at 10:07, is never a time gone")
            << 0 << utc(2026, 3, 26, 10, 7) << utcZone << utc(2026, 3, 26, 10, 15);
        QTest::newRow("today, read a second after 10:15")
            << 0 << utc(2026, 3, 26, 10, 15).addSecs(1) << utcZone << utc(2026, 3, 26, 10, 30);
        QTest::newRow("today, read at 23:55, is midnight")
            << 0 << utc(2026, 3, 26, 23, 55) << utcZone << utc(2026, 3, 27, 0);
        QTest::newRow("next week from the 28th of a 30-day month")
            << 7 << utc(2026, 4, 28, 12) << utcZone << utc(2026, 5, 5, 9);
        QTest::newRow("next week across a year")
            << 7 << utc(2026, 12, 28, 12) << utcZone << utc(2027, 1, 4, 9);
        QTest::newRow("tomorrow across the spring change stays 09:00")
            << 1 << madrid(3, 28, 12) << madridZone << madrid(3, 29, 9);
        QTest::newRow("tomorrow across the autumn change stays 09:00")
            << 1 << madrid(10, 24, 23, 30) << madridZone << madrid(10, 25, 9);
        QTest::newRow("tomorrow is Madrid's date, not UTC's")
            << 1 << madrid(3, 27, 0, 30) << madridZone << madrid(3, 28, 9);
    }
    void presets() {
        QFETCH(int, days);
        QFETCH(QDateTime, now);
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, expected);
        const QDateTime preset = ReminderRowResult::duePreset(days, now, QTimeZone(zone));
        QCOMPARE(preset, expected);
        QCOMPARE(preset.toTimeZone(QTimeZone(zone)).time(),
                 expected.toTimeZone(QTimeZone(zone)).time());
    }

    // A change that works searches again; one that does not (an unknown
    // reminder, a wrong argument) changes nothing and searches nothing.
    void changes_data() {
        QTest::addColumn<CommandInvocation>("invocation");
        QTest::addColumn<bool>("searches");
        QTest::addColumn<QStringList>("left");
        const auto text = [](const QString& value) {
            return std::optional(AnyCommandArgument(value));
        };
        const QStringList all{u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("complete") << CommandInvocation{"orv.reminders.complete", text(u"b"_s)}
                                  << true << QStringList{u"a"_s, u"c"_s};
        QTest::newRow("complete an unknown reminder")
            << CommandInvocation{"orv.reminders.complete", text(u"gone"_s)} << false << all;
        QTest::newRow("delete") << CommandInvocation{"orv.reminders.delete", text(u"a"_s)} << true
                                << QStringList{u"b"_s, u"c"_s};
        QTest::newRow("delete without an argument")
            << CommandInvocation{"orv.reminders.delete", std::nullopt} << false << all;
        QTest::newRow("complete with another type")
            << CommandInvocation{"orv.reminders.complete",
                                 std::optional(AnyCommandArgument(QUrl(u"b"_s)))}
            << false << all;
        QTest::newRow("set a due date with a text")
            << CommandInvocation{"orv.reminders.setDueDate", text(u"a"_s)} << false << all;
    }
    void changes() {
        QFETCH(CommandInvocation, invocation);
        QFETCH(bool, searches);
        QFETCH(QStringList, left);
        LogCapture log;
        const quint64 generation = m_harness->model.searchGeneration();
        QCoro::waitFor(m_harness->commands.perform(invocation));
        QCOMPARE(m_harness->model.searchGeneration() > generation, searches);
        QStringList incomplete;
        for (const FakeReminderStore::Saved& reminder : m_store->reminders()) {
            if (!reminder.completed)
                incomplete << reminder.identifier;
        }
        QCOMPARE(incomplete, left);
        QVERIFY(log.lines().isEmpty());
    }

    // Due dates are set and cleared through the store, to the local minute.
    void setDueDate() {
        m_store->reminders()[0].due = ReminderDueComponents{2026, 1, 1, 8, 0};
        const auto due = [&](std::optional<QDateTime> date) {
            QCoro::waitFor(m_harness->commands.perform(
                {"orv.reminders.setDueDate",
                 AnyCommandArgument(ReminderDueDateInvocation{u"a"_s, date})}));
            return m_store->reminders()[0].due;
        };
        QCOMPARE(due(utc(2026, 4, 2, 9, 0)), (ReminderDueComponents{2026, 4, 2, 9, 0}));
        QCOMPARE(due(std::nullopt), std::optional<ReminderDueComponents>());
    }

    // Added from the mode, "buy milk tomorrow" becomes "buy milk" due at
    // 09:00 tomorrow; the search runs again with the same text, which the
    // new reminder's title does not hold, so the add row is offered again.
    void addFromTheMode() {
        m_harness->model.enterMode(m_provider->mode());
        m_harness->model.setQuery(u"buy milk tomorrow"_s);
        const SearchQuery query(u"buy milk tomorrow"_s, m_provider->mode());
        const SearchResultList before = QCoro::waitFor(m_provider->search(query));
        QCOMPARE(idsOf(before), QStringList{addId(u"buy milk"_s)});
        const quint64 generation = m_harness->model.searchGeneration();
        QCoro::waitFor(m_harness->commands.perform(before[0]->primaryInvocation()));
        QCOMPARE(m_store->reminders().size(), 4);
        QCOMPARE(m_store->reminders().last().title, u"buy milk"_s);
        QCOMPARE(m_store->reminders().last().due, (ReminderDueComponents{2026, 3, 27, 9, 0}));
        QVERIFY(m_harness->model.searchGeneration() > generation);
        QTRY_COMPARE(idsOf(m_harness->model.results()), QStringList{addId(u"buy milk"_s)});
    }

    // An add that cannot add keeps the panel and what was typed, and tells
    // why in place of hiding as if it had worked.
    void failedAddSaysWhy_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no list") << u"remind me to pay rent"_s << true << false
                                 << u"Couldn't add the reminder: no default list"_s;
        QTest::newRow("no access") << u"remind me to pay rent"_s << false << true
                                   << u"Couldn't add the reminder: Orv has no access to your "
                                      u"reminders"_s;
        QTest::newRow("no title") << u"remind me tomorrow"_s << true << true
                                  << u"Couldn't add the reminder: it has no title"_s;
    }
    void failedAddSaysWhy() {
        QFETCH(QString, query);
        QFETCH(bool, access);
        QFETCH(bool, hasList);
        QFETCH(QString, toast);
        m_store->setAccessStatus(access ? Status::Granted : Status::Denied);
        if (!hasList)
            m_store->setDefaultList(std::nullopt);
        m_harness->search(query);
        // The reminders answer in a late tier.
        m_harness->clock.advance(SearchModel::lateProviderDelay);
        QTRY_VERIFY(!m_harness->model.results().isEmpty());
        QVERIFY(m_harness->model.results().first()->id().startsWith(u"orv.reminders.add."_s));
        LogCapture log;
        const quint64 generation = m_harness->model.searchGeneration();
        QVERIFY(!QCoro::waitFor(m_harness->model.submit()));
        QVERIFY(m_harness->model.toasts().current());
        QCOMPARE(m_harness->model.toasts().current()->text, toast);
        QCOMPARE(m_harness->model.query(), query);
        QCOMPARE(m_harness->model.searchGeneration(), generation);
        QCOMPARE(m_store->reminders().size(), 3);
        QCOMPARE(log.lines(), QStringList{u"orv: "_s + toast});
        // A wrong argument is no add at all: nothing is said.
        QCoro::waitFor(
            m_harness->commands.perform({"orv.reminders.add", AnyCommandArgument(u"pay rent"_s)}));
        QCOMPARE(log.lines().size(), 1);
    }

    // With nowhere to add, the row under the add row says where a list is
    // made.
    void missingListRow() {
        m_store->setDefaultList(std::nullopt);
        const SearchResultList rows =
            QCoro::waitFor(m_provider->search(SearchQuery(u"remind me to pay rent"_s)));
        QCOMPARE(rows.size(), 2);
        QVERIFY(dynamic_cast<const AccessRequestResult*>(rows[1].get()));
        QCOMPARE(rows[1]->subtitle(), u"No default list — create one there to add reminders"_s);
        QVERIFY(!rows[1]->prefersSelection());
    }

    // Copy Title replaces the whole clipboard with the title.
    void copyTitle() {
        QCoro::waitFor(m_harness->commands.perform(
            {"orv.reminders.copyTitle", AnyCommandArgument(u"Call <b>dentist</b>"_s)}));
        QCOMPARE(m_clipboard->calls(),
                 (QList<FakeClipboard::Call>{
                     {FakeClipboard::Call::Kind::Clear, {}},
                     {FakeClipboard::Call::Kind::SetText, u"Call <b>dentist</b>"_s}}));
    }

    // Open Tasks starts the desktop's calendar handler, else the first
    // application for VTODOs; with none it says so and is not listed.
    void openApp_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("started");
        QTest::newRow("the calendar handler first")
            << QStringList{u"text/calendar"_s, u"text/x-vtodo"_s} << u"text/calendar"_s;
        QTest::newRow("else an application for VTODOs")
            << QStringList{u"text/x-vtodo"_s} << u"text/x-vtodo"_s;
        QTest::newRow("none") << QStringList{} << QString();
    }
    void openApp() {
        QFETCH(QStringList, installed);
        QFETCH(QString, started);
        for (const QString& type : installed)
            m_defaults->handlers.insert(type, u"/usr/share/applications/"_s + type.sliced(5) +
                                                  u".desktop"_s);
        // Registered again, so the command's first look-up sees these.
        registerWithDefaults();
        const auto command = std::dynamic_pointer_cast<OpenHandlerApplicationCommand>(
            m_harness->commands.command("orv.reminders.openApp"));
        QVERIFY(command);
        QCOMPARE(command->title(), u"Open Tasks"_s);
        // The desktop's folders are not read as the feature installs: the
        // command is listed until the look-up its feature asks for (when Orv
        // first becomes active) answers, and it is asked once.
        QVERIFY(m_defaults->asked.isEmpty());
        QVERIFY(command->showsInCommandList());
        command->lookForHandler();
        QCOMPARE(command->showsInCommandList(), !started.isEmpty());
        const QStringList askedOnce = m_defaults->asked;
        command->lookForHandler();
        QCOMPARE(m_defaults->asked, askedOnce);
        LogCapture log;
        const std::optional<QString> failure = QCoro::waitFor(
            m_harness->commands.performReportingFailure({"orv.reminders.openApp", std::nullopt}));
        if (started.isEmpty()) {
            QCOMPARE(failure, std::optional(u"No application for tasks is installed"_s));
            QVERIFY(m_launcher->launches.isEmpty());
            QCOMPARE(log.lines().size(), 1);
            return;
        }
        QCOMPARE(failure, std::nullopt);
        QCOMPARE(m_launcher->launches, (QList<FakeApplicationLauncher::Launch>{
                                           {m_defaults->handlers.value(started), 4242}}));
        // A start that fails says so too.
        m_launcher->launchError = u"no such program"_s;
        QCOMPARE(QCoro::waitFor(m_harness->commands.performReportingFailure(
                     {"orv.reminders.openApp", std::nullopt})),
                 std::optional(u"Couldn't open the application for tasks"_s));
    }

    // The access request asks the store and then searches, whatever the
    // answer.
    void requestAccess() {
        m_store->setAccessStatus(Status::Denied);
        const quint64 generation = m_harness->model.searchGeneration();
        QCoro::waitFor(m_harness->commands.perform({"orv.reminders.requestAccess", std::nullopt}));
        QVERIFY(m_harness->model.searchGeneration() > generation);
    }

    // Titles, subtitles and lists of the eight commands.
    void commands() {
        const CommandRegistry& registry = m_harness->commands;
        const QList<std::tuple<const char*, QString, std::optional<QString>>> expected{
            {"orv.reminders.add", u"Add Reminder"_s, u"Create a reminder with optional due date"_s},
            {"orv.reminders.complete", u"Mark Reminder Complete"_s, std::nullopt},
            {"orv.reminders.delete", u"Delete Reminder"_s, std::nullopt},
            {"orv.reminders.copyTitle", u"Copy Reminder Title"_s, std::nullopt},
            {"orv.reminders.setDueDate", u"Set Reminder Due Date"_s, std::nullopt},
            {"orv.reminders.openApp", u"Open Tasks"_s, std::nullopt},
            {"orv.reminders.requestAccess", u"Grant Reminders Access"_s, std::nullopt},
        };
        // As the feature asks when Orv first becomes active.
        std::dynamic_pointer_cast<OpenHandlerApplicationCommand>(
            registry.command("orv.reminders.openApp"))
            ->lookForHandler();
        QStringList listed;
        for (const auto& [id, title, subtitle] : expected) {
            const auto command = registry.command(CommandID(QString::fromLatin1(id)));
            QVERIFY2(command, id);
            QCOMPARE(command->title(), title);
            QCOMPARE(command->subtitle(), subtitle);
            if (command->showsInCommandList())
                listed << command->id().value;
        }
        // No tasks application is installed here.
        QCOMPARE(listed, QStringList{});
    }

private:
    /// The reminder rows the mode lists for `typed`, without the add row.
    SearchResultList listed(const QString& typed) {
        SearchResultList rows =
            QCoro::waitFor(m_provider->search(SearchQuery(typed, m_provider->mode())));
        rows.removeIf(
            [](const auto& row) { return !row->id().startsWith(u"orv.reminders.row."_s); });
        return rows;
    }

    std::unique_ptr<SearchHarness> m_harness;
    std::unique_ptr<FakeReminderStore> m_store;
    std::unique_ptr<FakeClipboard> m_clipboard;
    std::unique_ptr<FakeApplicationLauncher> m_launcher;
    std::unique_ptr<FakeDefaultApplications> m_defaults;
    FakeUserEventTime m_eventTime;
    std::unique_ptr<CountingDateFormatter> m_dates;
    std::shared_ptr<RemindersProvider> m_provider;
};

ORV_TEST_MAIN(RemindersProviderTest)
#include "tst_RemindersProvider.moc"
