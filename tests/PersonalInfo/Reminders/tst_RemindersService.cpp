// SPDX-License-Identifier: GPL-3.0-or-later
// The reminders service over the fake store: what it creates and changes,
// which identifiers it refuses, the listing's order, and the race between
// the store's answer and the time limit on a fake clock.

#include "OrvTest.h"
#include "PersonalInfo/Reminders/RemindersService.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeReminderStore.h"

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace std::chrono_literals;

// Declared before any test uses it, as data of a column.
Q_DECLARE_METATYPE(QList<Orv::FakeReminderStore::Saved>)

namespace {

// 08:00 UTC on a Friday.
const QDateTime start(QDate(2026, 3, 6), QTime(8, 0), Qt::UTC);

FakeReminderStore::Saved saved(const QString& id, std::optional<QString> title,
                               std::optional<ReminderDueComponents> due = std::nullopt) {
    return {id, std::move(title), due, u"Reminders"_s, false};
}

QStringList titles(const QList<ReminderSnapshot>& reminders) {
    QStringList found;
    for (const ReminderSnapshot& reminder : reminders)
        found << reminder.title;
    return found;
}

// Lists into `listed`, counting each delivery; the references outlive it.
QCoro::Task<> collect(RemindersService& service, std::optional<QList<ReminderSnapshot>>& listed,
                      int& deliveries) {
    listed = co_await service.incompleteReminders();
    ++deliveries;
}

} // namespace

class RemindersServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_store = std::make_unique<FakeReminderStore>();
        m_clock = std::make_unique<FakeClock>(start);
        m_service = std::make_unique<RemindersService>(*m_store, *m_clock);
    }

    // A blank title, no access or no default list create nothing.
    void add_refusals_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("list");
        QTest::newRow("spaces and line feeds") << u"  \n \t\n"_s << true << true;
        QTest::newRow("no access") << u"Buy milk"_s << false << true;
        QTest::newRow("no default list") << u"Buy milk"_s << true << false;
    }
    void add_refusals() {
        QFETCH(QString, title);
        QFETCH(bool, access);
        QFETCH(bool, list);
        m_store->setAccessStatus(access ? PermissionStatus::Granted : PermissionStatus::Denied);
        if (!list)
            m_store->setDefaultList(std::nullopt);
        QVERIFY(!m_service->add(title, start));
        QVERIFY(m_store->reminders().isEmpty());
    }

    // The title is trimmed; the due minute is kept in local time, seconds
    // dropped, whatever the zone.
    void add_keepsTheLocalMinute() {
        QVERIFY(m_service->add(u"  Call Mom \n"_s, start.addSecs(90 * 60 + 45)));
        QCOMPARE(m_store->reminders().size(), 1);
        QCOMPARE(m_store->reminders()[0].title, u"Call Mom"_s);
        QCOMPARE(m_store->reminders()[0].due, (ReminderDueComponents{2026, 3, 6, 9, 30}));
        QVERIFY(m_service->add(u"Later"_s, std::nullopt));
        QCOMPARE(m_store->reminders()[1].due, std::nullopt);
    }

    // An event's identifier or an unknown one: every change answers false
    // and nothing changes.
    void changes_refuseOtherIdentifiers_data() {
        QTest::addColumn<QString>("identifier");
        QTest::newRow("an event") << u"event-1"_s;
        QTest::newRow("unknown") << u"nothing-here"_s;
        QTest::newRow("a path") << u"../../victim"_s;
    }
    void changes_refuseOtherIdentifiers() {
        QFETCH(QString, identifier);
        m_store->setOtherItems({u"event-1"_s});
        m_store->reminders() = {saved(u"r1"_s, u"Pay rent"_s)};
        QVERIFY(!m_service->complete(identifier));
        QVERIFY(!m_service->remove(identifier));
        QVERIFY(!m_service->setDueDate(identifier, start));
        QVERIFY(!m_service->setDueDate(identifier, std::nullopt));
        QCOMPARE(m_store->reminders().size(), 1);
        QVERIFY(!m_store->reminders()[0].completed);
    }

    void changes_ofAReminder() {
        const ReminderDueComponents nine{2026, 3, 6, 9, 0};
        m_store->reminders() = {saved(u"r1"_s, u"Pay rent"_s, nine), saved(u"r2"_s, u"Walk"_s)};
        QVERIFY(m_service->setDueDate(u"r1"_s, std::nullopt));
        QCOMPARE(m_store->reminders()[0].due, std::nullopt);
        QVERIFY(m_service->setDueDate(u"r2"_s, start.addSecs(3600 + 59)));
        QCOMPARE(m_store->reminders()[1].due, (ReminderDueComponents{2026, 3, 6, 9, 0}));
        QVERIFY(m_service->complete(u"r1"_s));
        QVERIFY(m_store->reminders()[0].completed);
        QVERIFY(m_service->remove(u"r2"_s));
        QCOMPARE(m_store->reminders().size(), 1);
    }

    // One service lists again after each change to the store: an answer
    // that differs in any way (a title, a due date, one fewer, none) is
    // sorted afresh, never taken for the last one.
    void listing_followsEveryAnswer() {
        const ReminderDueComponents ten{2026, 3, 6, 10, 0};
        const ReminderDueComponents nine{2026, 3, 6, 9, 0};
        m_store->reminders() = {saved(u"1"_s, u"b"_s), saved(u"2"_s, u"a"_s, ten)};
        const auto listed = [&] {
            return titles(QCoro::waitFor(m_service->incompleteReminders()));
        };
        QCOMPARE(listed(), (QStringList{u"a"_s, u"b"_s}));
        QCOMPARE(listed(), (QStringList{u"a"_s, u"b"_s}));
        m_store->reminders()[0].title = u"c"_s;
        QCOMPARE(listed(), (QStringList{u"a"_s, u"c"_s}));
        m_store->reminders()[0].due = nine;
        QCOMPARE(listed(), (QStringList{u"c"_s, u"a"_s}));
        m_store->reminders().removeFirst();
        QCOMPARE(listed(), QStringList{u"a"_s});
        m_store->reminders().clear();
        QCOMPARE(listed(), QStringList());
        m_store->reminders() = {saved(u"2"_s, u"a"_s, ten)};
        QCOMPARE(listed(), QStringList{u"a"_s});
    }

    void listing_withoutAccess_asksNothing() {
        m_store->setAccessStatus(PermissionStatus::NotDetermined);
        m_store->reminders() = {saved(u"r1"_s, u"Pay rent"_s)};
        QVERIFY(QCoro::waitFor(m_service->incompleteReminders()).isEmpty());
        QCOMPARE(m_store->fetchCount(), 0);
    }

    // Dated first by instant, then undated; ties by title in code-point
    // order, a missing title as "" but shown as "(Untitled)".
    void listing_order_data() {
        QTest::addColumn<QList<FakeReminderStore::Saved>>("stored");
        QTest::addColumn<QStringList>("expected");
        const ReminderDueComponents ten{2026, 3, 6, 10, 0};
        QTest::newRow("dated, untitled, b, a")
            << QList<FakeReminderStore::Saved>{saved(u"1"_s, u"b"_s), saved(u"2"_s, std::nullopt),
                                               saved(u"3"_s, u"a"_s),
                                               saved(u"4"_s, u"10 o'clock"_s, ten)}
            << QStringList{u"10 o'clock"_s, u"(Untitled)"_s, u"a"_s, u"b"_s};
        QTest::newRow("one minute, two titles")
            << QList<FakeReminderStore::Saved>{saved(u"1"_s, u"apple"_s, ten),
                                               saved(u"2"_s, u"Zebra"_s, ten)}
            << QStringList{u"Zebra"_s, u"apple"_s};
        QTest::newRow("completed are left out")
            << QList<FakeReminderStore::Saved>{{u"1"_s, u"done"_s, ten, u"Reminders"_s, true},
                                               saved(u"2"_s, u"open"_s)}
            << QStringList{u"open"_s};
    }
    void listing_order() {
        QFETCH(QList<FakeReminderStore::Saved>, stored);
        QFETCH(QStringList, expected);
        m_store->reminders() = stored;
        const QList<ReminderSnapshot> listed = QCoro::waitFor(m_service->incompleteReminders());
        QCOMPARE(titles(listed), expected);
        QCOMPARE(listed.first().calendarTitle, std::optional(stored.first().listTitle));
    }

    // A store answering after the limit: the listing ends empty at 1.5 s;
    // the late answer changes nothing. One that never answers ends too.
    void listing_timeLimit_data() {
        QTest::addColumn<bool>("answersLate");
        QTest::newRow("answers after 2 s") << true;
        QTest::newRow("never answers") << false;
    }
    void listing_timeLimit() {
        QFETCH(bool, answersLate);
        m_store->setAnswer(answersLate ? FakeReminderStore::Answer::OnRelease
                                       : FakeReminderStore::Answer::Never);
        m_store->reminders() = {saved(u"r1"_s, u"Pay rent"_s)};
        std::optional<QList<ReminderSnapshot>> listed;
        int deliveries = 0;
        QCoro::Task<> listing = collect(*m_service, listed, deliveries);
        m_clock->advance(1499ms);
        QCoreApplication::processEvents();
        QVERIFY(!listed);
        m_clock->advance(1ms);
        QTRY_VERIFY(listed.has_value());
        QVERIFY(listed->isEmpty());
        if (answersLate) {
            m_clock->advance(500ms);
            m_store->release();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
        }
        QCOMPARE(deliveries, 1);
        QVERIFY(listed->isEmpty());
        QCoro::waitFor(std::move(listing));
    }

    // A store answering in time wins, and the limit later changes nothing.
    void listing_answerBeforeTheLimit() {
        m_store->setAnswer(FakeReminderStore::Answer::OnRelease);
        m_store->reminders() = {saved(u"r1"_s, u"Pay rent"_s)};
        std::optional<QList<ReminderSnapshot>> listed;
        int deliveries = 0;
        QCoro::Task<> listing = collect(*m_service, listed, deliveries);
        m_clock->advance(1000ms);
        m_store->release();
        QTRY_VERIFY(listed.has_value());
        QCOMPARE(titles(*listed), QStringList{u"Pay rent"_s});
        m_clock->advance(1000ms);
        QCoreApplication::processEvents();
        QCOMPARE(deliveries, 1);
        QCoro::waitFor(std::move(listing));
    }

private:
    std::unique_ptr<FakeReminderStore> m_store;
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<RemindersService> m_service;
};

ORV_TEST_MAIN(RemindersServiceTest)
#include "tst_RemindersService.moc"
