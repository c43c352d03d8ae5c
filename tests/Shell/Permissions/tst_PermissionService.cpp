// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/fake/FakePermissionProbe.h"
#include "ServiceFixture.h"
#include "Shell/Permissions/PermissionService.h"

#include <QSignalSpy>

using namespace std::chrono_literals;
using Orv::Permission;
using Orv::PermissionStatus;

// Checks how the permission service maps its ids, when it probes, which status it gives for each
// probe answer, and when a request ends in the settings. A test sets answers in the fake probe,
// drives the service through its fixture, then reads back the service's statuses, the fake's probe
// and request counts, and the log. Delays are stepped through on the fake clock; a task just
// started needs a turn of posted events first, so that it is waiting when the clock moves. The two
// declarations let the enums travel in a QVariant, as table columns and as arguments kept by a
// signal spy.
Q_DECLARE_METATYPE(Orv::Permission)
Q_DECLARE_METATYPE(Orv::PermissionStatus)

namespace {

// Log lines are compared whole, so a change of wording in the service has to be made here too. The
// id is the text permissionId gives ("contacts"), not the capitalised word of the "requesting
// Contacts access" line.
QString settingsLine(const char* id) {
    return QStringLiteral("orv: no settings page to open for the ") + QLatin1String(id) +
           QStringLiteral(" permission; probing it again");
}

// A service over the fake probe on a fake clock.
struct Permissions
    : Orv::Testing::ServiceFixture<Orv::PermissionService, Orv::FakePermissionProbe> {
    using ServiceFixture::ServiceFixture;

    // Runs the event loop until the request's task is done, so a test can compare a plain status.
    // A test about whether the answer needs the event loop at all must hold the task itself
    // instead.
    PermissionStatus request(Permission permission) {
        return QCoro::waitFor(service->requestPermission(permission));
    }
};

} // namespace

// A slot with a _data twin runs once for each row of that table. Tests that need a service make
// their own Permissions, so probe counts and log lines start afresh in each run.
class PermissionServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The anchors can't be worked out from the ids: fullDiskAccess goes with Privacy_AllFiles and
    // inputMonitoring with Privacy_ListenEvent. So each pair is spelled out, and a new permission
    // needs a row of its own.
    void permission_idsAndAnchors_data() {
        QTest::addColumn<Permission>("permission");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("url");
        const QString prefix =
            QStringLiteral("x-apple.systempreferences:com.apple.preference.security?");
        // The id doubles as the row's name, so a failure names the permission. For contacts the
        // expected link is the prefix followed directly by Privacy_Contacts, after the question
        // mark.
        auto row = [&](Permission permission, const char* id, const char* anchor) {
            QTest::newRow(id) << permission << QString::fromLatin1(id)
                              << prefix + QLatin1String(anchor);
        };
        row(Permission::Accessibility, "accessibility", "Privacy_Accessibility");
        row(Permission::FullDiskAccess, "fullDiskAccess", "Privacy_AllFiles");
        row(Permission::InputMonitoring, "inputMonitoring", "Privacy_ListenEvent");
        row(Permission::ScreenRecording, "screenRecording", "Privacy_ScreenCapture");
        row(Permission::Calendars, "calendars", "Privacy_Calendars");
        row(Permission::Reminders, "reminders", "Privacy_Reminders");
        row(Permission::Contacts, "contacts", "Privacy_Contacts");
    }

    void permission_idsAndAnchors() {
        QFETCH(Permission, permission);
        QFETCH(QString, id);
        QFETCH(QString, url);
        QCOMPARE(Orv::permissionId(permission), id);
        // The round trip: the text made from a permission must lead back to that same permission.
        QCOMPARE(Orv::permissionFromId(id), std::optional(permission));
        const std::optional<QUrl> link = Orv::PermissionService::settingsURL(permission);
        // A failing QVERIFY returns from the test, so the link is dereferenced below only when
        // there is one.
        QVERIFY(link);
        QCOMPARE(link->toString(), url);
    }

    // Near misses, since the lookup has to be exact: it neither folds case, nor trims spaces, nor
    // takes a settings anchor for an id.
    void permission_fromOtherTextsIsNone_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("capitalised") << QStringLiteral("Accessibility");
        QTest::newRow("anchor") << QStringLiteral("Privacy_Contacts");
        QTest::newRow("padded") << QStringLiteral(" contacts");
        QTest::newRow("unknown") << QStringLiteral("camera");
        QTest::newRow("empty") << QString();
    }

    void permission_fromOtherTextsIsNone() {
        QFETCH(QString, text);
        QVERIFY(!Orv::permissionFromId(text));
    }

    // The start of the program waits for none of the probes: the first read
    // of a status, or the first refresh, probes every permission once, and
    // says nothing of a change nobody could have seen.
    void firstRead_probesEveryPermissionOnce_data() {
        // The three ways to be first. Each must set off the same single round of probes, whichever
        // a caller happens to use.
        QTest::addColumn<QString>("firstRead");
        for (const char* read : {"statuses", "status", "refreshAll"})
            QTest::newRow(read) << QString::fromLatin1(read);
    }

    void firstRead_probesEveryPermissionOnce() {
        QFETCH(QString, firstRead);
        Permissions permissions([](Orv::FakePermissionProbe& probe) {
            probe.setStatus(Permission::Accessibility, PermissionStatus::Granted);
            probe.setStatus(Permission::Contacts, PermissionStatus::Denied);
        });
        // Building the service has probed nothing yet; the counts of 1 below therefore belong to
        // the first read.
        QCOMPARE(permissions.fake->totalProbeCount(), 0);
        QSignalSpy spy(permissions.service.get(), &Orv::PermissionService::statusChanged);
        if (firstRead == u"statuses")
            QCOMPARE(int(permissions.service->statuses().size()), 7);
        else if (firstRead == u"status")
            QCOMPARE(permissions.service->status(Permission::Contacts), PermissionStatus::Denied);
        else
            permissions.service->refreshAll();
        // Accessibility came out granted and Contacts denied, yet no signal was sent: filling in
        // the statuses for the first time is not a change.
        QCOMPARE(spy.count(), 0);
        // By now the statuses have been read or refreshed once, so this read has to be served from
        // what is stored. Were it to probe again, the counts below would be 2.
        QCOMPARE(int(permissions.service->statuses().size()), 7);
        for (Permission permission : Orv::allPermissions)
            QCOMPARE(permissions.fake->probeCount(permission), 1);
        QCOMPARE(permissions.service->status(Permission::Accessibility), PermissionStatus::Granted);
        QCOMPARE(permissions.service->status(Permission::Contacts), PermissionStatus::Denied);
        // Nothing was set for Calendars: NotDetermined is what the fake answers by default, and
        // other tests start from that.
        QCOMPARE(permissions.service->status(Permission::Calendars),
                 PermissionStatus::NotDetermined);
    }

    void refreshAll_storesInOrderAndNotifiesChangesOnly() {
        Permissions permissions;
        QSignalSpy spy(permissions.service.get(), &Orv::PermissionService::statusChanged);
        // The first refresh only fills in the statuses, which gives the second one something to
        // compare with.
        permissions.service->refreshAll();
        QCOMPARE(spy.count(), 0);
        // Set in the reverse of the order expected below, so the signals can't pass by following
        // the order of the changes.
        for (Permission permission :
             {Permission::Contacts, Permission::InputMonitoring, Permission::Accessibility})
            permissions.fake->setStatus(permission, PermissionStatus::Granted);
        permissions.service->refreshAll();
        // All seven are probed, but the four that stayed NotDetermined send no signal.
        QCOMPARE(spy.count(), 3);
        // The signals follow the order the permissions have in the id table above: Accessibility,
        // then InputMonitoring, then Contacts last.
        QCOMPARE(spy.at(0).at(0).value<Permission>(), Permission::Accessibility);
        QCOMPARE(spy.at(1).at(0).value<Permission>(), Permission::InputMonitoring);
        QCOMPARE(spy.at(2).at(0).value<Permission>(), Permission::Contacts);
    }

    // The fake says Denied in every row. For Accessibility, full disk access and screen recording
    // the service turns that into NotDetermined; the other four keep Denied.
    void probe_neverDeniesWhatCannotBeDenied_data() {
        QTest::addColumn<Permission>("permission");
        QTest::addColumn<PermissionStatus>("expected");
        QTest::newRow("accessibility")
            << Permission::Accessibility << PermissionStatus::NotDetermined;
        QTest::newRow("full disk access")
            << Permission::FullDiskAccess << PermissionStatus::NotDetermined;
        QTest::newRow("screen recording")
            << Permission::ScreenRecording << PermissionStatus::NotDetermined;
        QTest::newRow("input monitoring")
            << Permission::InputMonitoring << PermissionStatus::Denied;
        QTest::newRow("calendars") << Permission::Calendars << PermissionStatus::Denied;
        QTest::newRow("reminders") << Permission::Reminders << PermissionStatus::Denied;
        QTest::newRow("contacts") << Permission::Contacts << PermissionStatus::Denied;
    }

    void probe_neverDeniesWhatCannotBeDenied() {
        QFETCH(Permission, permission);
        QFETCH(PermissionStatus, expected);
        Permissions permissions([&](Orv::FakePermissionProbe& probe) {
            probe.setStatus(permission, PermissionStatus::Denied);
        });
        // Both ways to ask must agree, so neither may hand out the probe's raw Denied where the
        // table expects NotDetermined.
        QCOMPARE(permissions.service->permissionStatus(permission), expected);
        QCOMPARE(permissions.service->status(permission), expected);
    }

    // One opening gives three rounds of seven probes: at once, 1 s later, and 2 s after that. The
    // totals over the start are thus 7, 14 and 21, the last at 3 s.
    void openSettings_reprobesAfterOneAndTwoMoreSeconds() {
        Permissions permissions;
        const int atStart = permissions.fake->totalProbeCount();
        permissions.service->openSettings(Permission::Contacts);
        QCOMPARE(permissions.fake->totalProbeCount(), atStart + 7); // at once
        QCOMPARE(permissions.log.lines(), QStringList(settingsLine("contacts")));
        // Lets the task that probes again begin its first wait, so that the clock has a wait to
        // run out.
        Orv::Testing::runPostedEvents();

        // Changed after the round at once, so the service can learn of the grant only from a later
        // round: at 999 ms it still gives the old status.
        permissions.fake->setStatus(Permission::Contacts, PermissionStatus::Granted);
        permissions.advance(999ms);
        QCOMPARE(permissions.fake->totalProbeCount(), atStart + 7);
        QCOMPARE(permissions.service->status(Permission::Contacts),
                 PermissionStatus::NotDetermined);
        permissions.advance(1ms);
        QCOMPARE(permissions.fake->totalProbeCount(), atStart + 14);
        QCOMPARE(permissions.service->status(Permission::Contacts), PermissionStatus::Granted);
        // The second wait is counted from the second round, not from the opening: 1999 ms change
        // nothing, and the next millisecond brings the third round.
        permissions.advance(1999ms);
        QCOMPARE(permissions.fake->totalProbeCount(), atStart + 14);
        permissions.advance(1ms);
        QCOMPARE(permissions.fake->totalProbeCount(), atStart + 21);
        QVERIFY(permissions.service->settingsRefreshTask().isFinished());
        // The task has ended, so however long the clock runs on there is no fourth round.
        permissions.advance(10s);
        QCOMPARE(permissions.fake->totalProbeCount(), atStart + 21);
        // Only the opening is logged; the later rounds are silent.
        QCOMPARE(permissions.log.lines().size(), 1);
    }

    void openSettings_againRestartsTheReprobe() {
        Permissions permissions;
        permissions.service->openSettings(Permission::Calendars);
        Orv::Testing::runPostedEvents();
        // The handle is kept because the service holds another task after the second opening.
        const auto first = permissions.service->settingsRefreshTask();
        permissions.advance(500ms);
        // The second opening comes at 500 ms. The first task would have probed at 1000 ms; the new
        // one is due at 1500 ms and then at 3500 ms.
        permissions.service->openSettings(Permission::Reminders);
        Orv::Testing::runPostedEvents();
        QVERIFY(first.isCancelled());
        // Taken after the round the second opening makes at once, so only the delayed rounds are
        // counted from here.
        const int afterSecondOpening = permissions.fake->totalProbeCount();
        permissions.advance(999ms); // past where the first task would have probed
        QCOMPARE(permissions.fake->totalProbeCount(), afterSecondOpening);
        permissions.advance(1ms);
        QCOMPARE(permissions.fake->totalProbeCount(), afterSecondOpening + 7);
        permissions.advance(2s);
        QCOMPARE(permissions.fake->totalProbeCount(), afterSecondOpening + 14);
        QCOMPARE(permissions.log.lines(),
                 QStringList({settingsLine("calendars"), settingsLine("reminders")}));
    }

    void openSettings_reprobeEndsWithTheService() {
        auto permissions = std::make_unique<Permissions>();
        permissions->service->openSettings(Permission::Contacts);
        Orv::Testing::runPostedEvents();
        const auto task = permissions->service->settingsRefreshTask();
        // Only the service goes; the fixture stays, so its clock can still be asked what is
        // waiting.
        permissions->service.reset();
        Orv::Testing::runPostedEvents();
        QVERIFY(task.isFinished());
        // A wait left behind would later wake a task whose service is gone.
        QCOMPARE(permissions->clock.pendingCount(), 0);
    }

    void request_deniedStoreReturnsAtOnceAndOpensSettings_data() {
        QTest::addColumn<Permission>("permission");
        QTest::addColumn<QString>("id");
        QTest::newRow("calendars") << Permission::Calendars << QStringLiteral("calendars");
        QTest::newRow("reminders") << Permission::Reminders << QStringLiteral("reminders");
        QTest::newRow("contacts") << Permission::Contacts << QStringLiteral("contacts");
    }

    void request_deniedStoreReturnsAtOnceAndOpensSettings() {
        QFETCH(Permission, permission);
        QFETCH(QString, id);
        Permissions permissions;
        permissions.fake->setStatus(permission, PermissionStatus::Denied);
        // A denied store answers without a turn of the event loop.
        auto task = permissions.service->requestPermission(permission);
        // Must be checked before waitFor, which runs the event loop for an unfinished task and
        // would hide that one was needed.
        QVERIFY(task.isReady());
        QCOMPARE(QCoro::waitFor(std::move(task)), PermissionStatus::Denied);
        // After a denial the store is not asked again; the settings are opened instead, as the log
        // line and the valid refresh task show.
        QVERIFY(permissions.fake->requests().isEmpty());
        QCOMPARE(permissions.service->status(permission), PermissionStatus::Denied);
        QCOMPARE(permissions.log.lines(), QStringList(settingsLine(id.toLatin1().constData())));
        QVERIFY(permissions.service->settingsRefreshTask().isValid());
    }

    // The answer is the status found after the request, not whether the request reported an error:
    // "failed yet granted" logs the failure but still gives Granted and opens no settings. Any
    // other outcome opens them, an undetermined one included.
    void request_asksTheStore_data() {
        QTest::addColumn<Permission>("permission");
        QTest::addColumn<PermissionStatus>("afterRequest");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("logLines");
        QTest::newRow("calendars granted")
            << Permission::Calendars << PermissionStatus::Granted << QString()
            << QStringList(QStringLiteral("orv: requesting Calendars access"));
        QTest::newRow("reminders still undetermined")
            << Permission::Reminders << PermissionStatus::NotDetermined << QString()
            << QStringList(
                   {QStringLiteral("orv: requesting Reminders access"), settingsLine("reminders")});
        QTest::newRow("contacts failed")
            << Permission::Contacts << PermissionStatus::Denied << QStringLiteral("no store")
            << QStringList({QStringLiteral("orv: requesting Contacts access"),
                            QStringLiteral("orv: Contacts access request failed: no store"),
                            settingsLine("contacts")});
        QTest::newRow("failed yet granted")
            << Permission::Calendars << PermissionStatus::Granted << QStringLiteral("timeout")
            << QStringList({QStringLiteral("orv: requesting Calendars access"),
                            QStringLiteral("orv: Calendars access request failed: timeout")});
    }

    void request_asksTheStore() {
        QFETCH(Permission, permission);
        QFETCH(PermissionStatus, afterRequest);
        QFETCH(QString, error);
        QFETCH(QStringList, logLines);
        Permissions permissions;
        // The status before the request stays NotDetermined, which is why the store is asked here
        // and not skipped as for a denied one.
        permissions.fake->setStatusAfterRequest(permission, afterRequest);
        if (!error.isEmpty())
            permissions.fake->setRequestError(error);
        QCOMPARE(permissions.request(permission), afterRequest);
        QCOMPARE(permissions.fake->requests(), QList<Permission>({permission}));
        QCOMPARE(permissions.service->status(permission), afterRequest);
        QCOMPARE(permissions.log.lines(), logLines);
        // A valid refresh task is the sign that the settings were opened, so it must be there
        // exactly when access was not granted.
        QCOMPARE(permissions.service->settingsRefreshTask().isValid(),
                 afterRequest != PermissionStatus::Granted);
    }

    void request_fullDiskAccessOnlyOpensSettings() {
        Permissions permissions;
        // Granted already, and still the request opens the settings: there is nothing to ask for
        // this permission, so no request reaches the probe.
        permissions.fake->setStatus(Permission::FullDiskAccess, PermissionStatus::Granted);
        QCOMPARE(permissions.request(Permission::FullDiskAccess), PermissionStatus::Granted);
        QVERIFY(permissions.fake->requests().isEmpty());
        QCOMPARE(permissions.log.lines(), QStringList(settingsLine("fullDiskAccess")));
        QVERIFY(permissions.service->settingsRefreshTask().isValid());
    }

    // These three are asked through the probe and then read again, with the same folding as any
    // probe: a refusal shows as Denied for input monitoring but as NotDetermined for the other
    // two.
    void request_systemFacilitiesProbeAgain_data() {
        QTest::addColumn<Permission>("permission");
        QTest::addColumn<PermissionStatus>("afterRequest");
        QTest::addColumn<PermissionStatus>("expected");
        QTest::newRow("accessibility granted")
            << Permission::Accessibility << PermissionStatus::Granted << PermissionStatus::Granted;
        QTest::newRow("accessibility refused")
            << Permission::Accessibility << PermissionStatus::Denied
            << PermissionStatus::NotDetermined;
        QTest::newRow("input monitoring refused")
            << Permission::InputMonitoring << PermissionStatus::Denied << PermissionStatus::Denied;
        QTest::newRow("screen recording refused")
            << Permission::ScreenRecording << PermissionStatus::Denied
            << PermissionStatus::NotDetermined;
    }

    void request_systemFacilitiesProbeAgain() {
        QFETCH(Permission, permission);
        QFETCH(PermissionStatus, afterRequest);
        QFETCH(PermissionStatus, expected);
        Permissions permissions;
        permissions.fake->setStatusAfterRequest(permission, afterRequest);
        // Set in every row to show that it has no effect: neither the result nor the log tells of
        // it.
        permissions.fake->setRequestError(QStringLiteral("ignored"));
        QCOMPARE(permissions.request(permission), expected);
        QCOMPARE(permissions.service->status(permission), expected);
        QCOMPARE(permissions.fake->requests(), QList<Permission>({permission}));
        QVERIFY(permissions.log.lines().isEmpty());
        // Unlike a store, a refusal here does not lead on to the settings.
        QVERIFY(!permissions.service->settingsRefreshTask().isValid());
    }
};

ORV_TEST_MAIN(PermissionServiceTest)
#include "tst_PermissionService.moc"
