// SPDX-License-Identifier: GPL-3.0-or-later
// The badge the launcher's default row draws for each feature's results, as
// the results themselves give it: the kind of result on an unselected row.

#include "LauncherViews/ResultListModel.h"
#include "OrvTest.h"
#include "PersonalInfo/Calendar/Launcher/JoinNextMeetingResult.h"
#include "PersonalInfo/Contacts/Launcher/ContactResult.h"
#include "PersonalInfo/Reminders/Launcher/AddReminderResult.h"
#include "PersonalInfo/Reminders/Launcher/ReminderRowResult.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeDesktopIcons.h"
#include "QmlViewFixture.h"
#include "TextExpansion/Quicklinks/QuicklinkResult.h"
#include "TextExpansion/Snippets/SnippetResult.h"
#include "Utilities/Network/NetworkActionResult.h"
#include "Utilities/Processes/ProcessResult.h"
#include "Utilities/System/SystemActionResult.h"
#include "ViewKit/ViewKitServices.h"
#include "Windows/Layout/WindowActionResult.h"
#include "Windows/Layout/WindowCommandTable.h"
#include "Windows/Switcher/WindowSwitchResult.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

// Turns one result of each kind into a map with ResultListModel::resultMap, gives that map to a
// real DefaultRowRenderer, and reads the badge back from the drawn item. The data function builds
// all the maps first; the test function then loads a new view and engine services for each one, so
// no row inherits state from another. The two plugin imports make the statically linked QML
// modules available to the import in the test's QML text.
Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Qt::StringLiterals;
using Orv::Testing::QmlViewFixture;

class DefaultRowBadgesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyBadgedResultNamesItsKind_data() {
        QTest::addColumn<QVariantMap>("result");
        QTest::addColumn<QString>("badge");
        // The results are different classes, so they pass through their common base and are stored
        // as QVariantMap, the form the row takes for its "result" property.
        const auto row = [](const SearchResult& result) {
            return ResultListModel::resultMap(result);
        };
        OpenWindow window;
        window.id = 7;
        window.ownerPID = 42;
        window.ownerName = u"Files"_s;
        window.title = u"Home"_s;
        Quicklink link;
        link.name = u"Docs"_s;
        link.keyword = u"docs"_s;
        link.urlTemplate = u"https://example.org/{argument}"_s;
        Snippet snippet;
        snippet.name = u"Greeting"_s;
        snippet.body = u"Hello"_s;
        NextMeetingSnapshot meeting;
        meeting.eventTitle = u"Stand-up"_s;
        meeting.url = QUrl(u"https://meet.example.org/x"_s);
        // 300 seconds is five minutes after m_clock's time, so the start is not read from the
        // system clock here.
        meeting.startDate = m_clock.now().addSecs(300);
        ReminderSnapshot reminder;
        reminder.identifier = u"r1"_s;
        reminder.title = u"Call"_s;
        ContactMatch contact;
        contact.identifier = u"c1"_s;
        contact.displayName = u"Ada"_s;

        QTest::newRow("system action")
            << row(SystemActionResult(CommandID(u"orv.system.lock"_s), u"Lock Screen"_s,
                                      std::nullopt, u"lock.fill"_s, TileTint::Gray, {}))
            << u"System"_s;
        // The badge names what choosing the row does, not the kind of thing listed: a process
        // called "Editor" shows "Quit App".
        QTest::newRow("process") << row(ProcessResult(ProcessIdentity{.pid = 4242, .startTime = 7},
                                                      u"Editor"_s, std::nullopt, std::nullopt))
                                 << u"Quit App"_s;
        // Takes whichever command the table lists first, so the table must not be empty and that
        // entry must carry the "Window" badge.
        QTest::newRow("window layout")
            << row(WindowActionResult(windowCommandTable().first())) << u"Window"_s;
        QTest::newRow("window switch") << row(WindowSwitchResult(window)) << u"Switch"_s;
        QTest::newRow("quicklink") << row(QuicklinkResult(link, std::nullopt)) << u"Quicklink"_s;
        QTest::newRow("network action")
            << row(NetworkActionResult(CommandID(u"orv.network.toggleWiFi"_s), u"Toggle Wi-Fi"_s,
                                       std::nullopt, u"wifi"_s, TileTint::Blue, {}))
            << u"Network"_s;
        QTest::newRow("snippet") << row(SnippetResult(snippet)) << u"Snippet"_s;
        QTest::newRow("next meeting") << row(JoinNextMeetingResult(meeting)) << u"Calendar"_s;
        QTest::newRow("add reminder")
            << row(AddReminderResult(u"buy milk"_s, u"Buy milk"_s, std::nullopt, false))
            << u"Reminder"_s;
        // A reminder that exists and one about to be added share the same badge.
        QTest::newRow("reminder") << row(ReminderRowResult(reminder, m_clock)) << u"Reminder"_s;
        QTest::newRow("contact") << row(ContactResult(contact)) << u"Contact"_s;
    }
    void everyBadgedResultNamesItsKind() {
        QFETCH(QVariantMap, result);
        QFETCH(QString, badge);
        QmlViewFixture view;
        // Installed before load, because the row's bindings first run while the QML is being
        // created.
        ViewKitServices::install(view.engine(), std::make_shared<FakeDesktopIcons>());
        QVERIFY2(view.load("import Orv.LauncherViews\nDefaultRowRenderer {}",
                           {{u"result"_s, result}, {u"selected"_s, false}}, QSize(420, 44)),
                 qPrintable(view.errors()));
        // Checked apart from the text, since a hidden label would still return its text property.
        QVERIFY(view.find(u"orv.defaultRow.badge"_s)->isVisible());
        QCOMPARE(view.find(u"orv.defaultRow.badgeLabel"_s)->property("text").toString(), badge);
    }

private:
    // A member rather than a local, so it outlives the data function and the results that are
    // given it.
    FakeClock m_clock;
};

ORV_GUI_TEST_MAIN(DefaultRowBadgesTest)
#include "tst_DefaultRowBadges.moc"
