// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/Processes/RunningAppsQuittableApplications.h"
#include "Platform/fake/FakeProcessReader.h"
#include "Platform/fake/FakeRunningApps.h"

using namespace Orv;

namespace {
// Checks the adapter that offers running applications for quitting, using a fake application layer
// over fake process readings. Two applications are listed with their start times, and the readings
// decide whether a listed pid still belongs to the same process when the quit arrives.
constexpr uint ownUid = 1000;

RunningApp app(qint32 pid, quint64 startTime, QList<quint32> windows) {
    RunningApp listed;
    listed.pid = pid;
    listed.startTime = startTime;
    listed.uid = ownUid;
    listed.windows = std::move(windows);
    return listed;
}
} // namespace

class RunningAppsQuittableApplicationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Quit all goes only through the running-applications layer: every listed
    // application counts as regular, and a quit closes the windows of the
    // process as it was listed, never one that took its pid since.
    void quitPolitely_closesTheListedProcessOnly_data() {
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<quint64>("startTimeNow");
        QTest::addColumn<QList<quint32>>("closed");
        QTest::newRow("listed") << qint64(200) << quint64(20) << QList<quint32>{21, 22};
        QTest::newRow("pid reused since") << qint64(200) << quint64(99) << QList<quint32>{};
        // Pid 404 is neither listed nor readable, so the quit must end without closing anything.
        QTest::newRow("not listed") << qint64(404) << quint64(20) << QList<quint32>{};
    }
    void quitPolitely_closesTheListedProcessOnly() {
        QFETCH(qint64, pid);
        QFETCH(quint64, startTimeNow);
        QFETCH(QList<quint32>, closed);
        FakeProcessReader reader;
        FakeRunningApps apps(reader, ownUid);
        apps.setRunningApps({app(100, 10, {11}), app(200, 20, {21, 22})});
        reader.set(100, {10, ownUid, {}});
        // Only this reading varies: 20 equals the listed start time, so windows 21 and 22 close,
        // while 99 marks a later process under pid 200.
        reader.set(200, {startTimeNow, ownUid, {}});
        RunningAppsQuittableApplications quittable(apps);

        const QList<QuittableApplications::Application> expected{{100, true}, {200, true}};
        QCOMPARE(quittable.applications(), expected);
        quittable.quitPolitely({pid, true});
        QCOMPARE(apps.closedWindows(), closed);
        // A polite quit works by closing windows; no row may fall back to a signal, even when
        // nothing was closed.
        QVERIFY(apps.sentSignals().isEmpty());
    }
};

ORV_TEST_MAIN(RunningAppsQuittableApplicationsTest)
#include "tst_RunningAppsQuittableApplications.moc"
