// SPDX-License-Identifier: GPL-3.0-or-later
// The running applications of the Xvfb session, made by the orv-test-window
// fixture program under openbox.

#include "OrvTest.h"
#include "Platform/linux/ProcProcessReader.h"
#include "Platform/linux/X11RunningApps.h"
#include "Platform/linux/XcbReply.h"
#include "X11TestWindows.h"

#include <QProcess>

#include <csignal>
#include <memory>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace Orv;
using namespace Orv::Testing;

namespace {

const QString knownDesktopFile = QStringLiteral("/fixtures/applications/org.example.Known.desktop");

// What the desktop entries of the session hold: one entry found by its
// StartupWMClass and one by the program its windows' process runs.
QList<DesktopEntryFields> fixtureEntries() {
    return {
        {u"org.example.Known"_qs,
         knownDesktopFile,
         u"Known App"_qs,
         u"KnownClass"_qs,
         u"known-app"_qs,
         {}},
        {u"org.example.ByProgram"_qs,
         u"/fixtures/applications/org.example.ByProgram.desktop"_qs,
         u"By Program"_qs,
         {},
         u"by-program"_qs,
         QStringLiteral(ORV_TEST_WINDOW_PATH)},
    };
}

} // namespace

class X11RunningAppsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_display.isValid(), "needs the X11 display of scripts/test.sh");
    }

    void init() {
        m_apps = std::make_unique<X11RunningApps>(m_reader);
        m_apps->setDesktopEntries(fixtureEntries());
    }
    void cleanup() { m_apps.reset(); }

    void listsTheWindowsProcessWithItsDesktopEntry_data() {
        QTest::addColumn<QString>("wmClass");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("desktopID");
        QTest::newRow("by StartupWMClass")
            << u"KnownClass"_qs << u"Known App"_qs << u"org.example.Known"_qs;
        QTest::newRow("by /proc/<pid>/exe")
            << u"Unlisted"_qs << u"By Program"_qs << u"org.example.ByProgram"_qs;
    }
    void listsTheWindowsProcessWithItsDesktopEntry() {
        QFETCH(QString, wmClass);
        QFETCH(QString, name);
        QFETCH(QString, desktopID);
        TestWindows windows({u"instance"_qs, wmClass});
        QVERIFY(windows.waitUntilMapped());

        QTRY_VERIFY(appOf(windows.pid()));
        const RunningApp app = *appOf(windows.pid());
        QCOMPARE(app.name, name);
        QCOMPARE(app.desktopID, desktopID);
        QCOMPARE(app.windows, windows.windows());
        const auto reading = m_reader.read(windows.pid());
        QVERIFY(reading);
        QCOMPARE(app.startTime, reading->startTime);
        QCOMPARE(app.uid, uint(::getuid()));
    }

    void appearsWithItsDesktopIDAndGoesWhenPolitelyClosed() {
        TestWindows windows({u"known"_qs, u"KnownClass"_qs, u"--windows"_qs, u"2"_qs});
        QVERIFY(windows.waitUntilMapped());
        QTRY_COMPARE(appOf(windows.pid()).value_or(RunningApp{}).windows.size(), 2);
        const RunningApp app = *appOf(windows.pid());
        QCOMPARE(app.desktopFilePath, knownDesktopFile);
        // Both windows, bottom-most first, as the window manager stacks them.
        QList<quint32> stacked = m_display.stackingOrder();
        stacked.removeIf([&](quint32 window) { return !windows.windows().contains(window); });
        QCOMPARE(app.windows, stacked);

        QVERIFY(m_apps->closeWindows(app.identity()));
        // Status 0: every window got WM_DELETE_WINDOW; no window was killed.
        QVERIFY(windows.process().waitForFinished(10000));
        QCOMPARE(windows.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(windows.process().exitCode(), 0);
        QTRY_VERIFY(!appOf(windows.pid()));
    }

    void onlyThisMachinesNormalAndDialogWindowsOnTheTaskbarCount_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("listed");
        QTest::newRow("dialog") << QStringList{u"--type"_qs, u"DIALOG"_qs} << true;
        QTest::newRow("dock") << QStringList{u"--type"_qs, u"DOCK"_qs} << false;
        QTest::newRow("desktop") << QStringList{u"--type"_qs, u"DESKTOP"_qs} << false;
        QTest::newRow("utility") << QStringList{u"--type"_qs, u"UTILITY"_qs} << false;
        QTest::newRow("skip taskbar") << QStringList{u"--skip-taskbar"_qs} << false;
        // Its pid is one of that host's: signalling it here would hit another process.
        QTest::newRow("another machine's window")
            << QStringList{u"--machine"_qs, u"elsewhere.example"_qs} << false;
    }
    void onlyThisMachinesNormalAndDialogWindowsOnTheTaskbarCount() {
        QFETCH(QStringList, options);
        QFETCH(bool, listed);
        TestWindows candidate(QStringList{u"candidate"_qs, u"Candidate"_qs} + options);
        QVERIFY(candidate.waitUntilMapped());
        // The window manager takes windows in the order they were mapped: once
        // a later normal window is listed, the candidate has been seen.
        TestWindows marker({u"marker"_qs, u"Marker"_qs});
        QVERIFY(marker.waitUntilMapped());
        QTRY_VERIFY(appOf(marker.pid()));
        QCOMPARE(appOf(candidate.pid()).has_value(), listed);
    }

    void activateRaisesAndFocusesTheApplication() {
        TestWindows first({u"first"_qs, u"First"_qs, u"--windows"_qs, u"2"_qs});
        QVERIFY(first.waitUntilMapped());
        TestWindows second({u"second"_qs, u"Second"_qs});
        QVERIFY(second.waitUntilMapped());
        QTRY_VERIFY(appOf(first.pid()) && appOf(second.pid()));
        QTRY_COMPARE(m_display.activeWindow(), second.windows().constFirst());

        const RunningApp app = *appOf(first.pid());
        QVERIFY(m_apps->activate(app.identity(), 0));
        const quint32 top = app.windows.constLast();
        QTRY_COMPARE(m_display.activeWindow(), top);
        QTRY_COMPARE(m_display.focusWindow(), top);
        // Both of its windows now lie above the other application's.
        QTRY_VERIFY(m_display.stackingOrder().indexOf(app.windows.constFirst()) >
                    m_display.stackingOrder().indexOf(second.windows().constFirst()));
    }

    // The same pid with another start time is another program: nothing is
    // raised, closed or signalled.
    void aProcessThatIsNoLongerTheListedOneIsLeftAlone() {
        TestWindows first({u"first"_qs, u"First"_qs});
        QVERIFY(first.waitUntilMapped());
        TestWindows second({u"second"_qs, u"Second"_qs});
        QVERIFY(second.waitUntilMapped());
        QTRY_VERIFY(appOf(first.pid()) && appOf(second.pid()));
        QTRY_COMPARE(m_display.activeWindow(), second.windows().constFirst());

        ProcessIdentity reused = appOf(first.pid())->identity();
        reused.startTime += 1;
        QVERIFY(!m_apps->activate(reused, 0));
        QVERIFY(!m_apps->closeWindows(reused));
        QVERIFY(!m_apps->sendSignal(reused, SIGKILL));
        // Still running and listed; the request that follows is the first to arrive.
        QCOMPARE(first.process().state(), QProcess::Running);
        QVERIFY(m_apps->closeWindows(appOf(first.pid())->identity()));
        QVERIFY(first.process().waitForFinished(10000));
        QCOMPARE(first.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.process().exitCode(), 0);
    }

    // A Wayland session without XWayland: nothing listed, nothing done, even
    // to a process that would pass every check.
    void withoutADisplayThereIsNothing() {
        const QByteArray display = qgetenv("DISPLAY");
        qunsetenv("DISPLAY");
        const auto restore = qScopeGuard([&] { qputenv("DISPLAY", display); });
        X11RunningApps apps(m_reader);
        const ProcessIdentity self{qint32(::getpid()),
                                   m_reader.read(qint32(::getpid()))->startTime};
        QVERIFY(apps.runningApps().isEmpty());
        QVERIFY(!apps.activate(self, 0));
        QVERIFY(!apps.closeWindows(self));
        QVERIFY(!apps.sendSignal(self, 0));
    }

private:
    std::optional<RunningApp> appOf(qint32 pid) const {
        for (const RunningApp& app : m_apps->runningApps()) {
            if (app.pid == pid)
                return app;
        }
        return std::nullopt;
    }

    X11Session m_display;
    ProcProcessReader m_reader;
    std::unique_ptr<X11RunningApps> m_apps;
};

ORV_TEST_MAIN(X11RunningAppsTest)
#include "tst_X11RunningApps.moc"
