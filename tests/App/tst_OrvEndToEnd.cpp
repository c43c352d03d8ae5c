// SPDX-License-Identifier: GPL-3.0-or-later
// The real `orv` on the X display, used as a person would: the launcher hot
// key, a sum copied with Return, Escape, an application found by name and
// started, and SIGTERM with every store written.

#include "DesktopFiles.h"
#include "OrvProcessSupport.h"
#include "OrvTest.h"
#include "Platform/linux/X11KeyboardLayout.h"
#include "X11TestClient.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>

using namespace Orv;

namespace {

constexpr KeyCombo launcherDefault{49, 0x120000}; // Ctrl+Shift+Space

QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// Types `text` into the window that has the keyboard, through XTest.
void typeText(const QString& text) {
    run(QStringLiteral("xdotool"),
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

void pressKey(const QString& key) {
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
}

QByteArray clipboardText() {
    return run(QStringLiteral("xclip"),
               {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
}

} // namespace

class OrvEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(qGuiApp->nativeInterface<QNativeInterface::QX11Application>(),
                 "needs the X11 display of scripts/test.sh");
    }

    void calculatesLaunchesHidesAndQuits() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString home = root.filePath(QStringLiteral("home"));
        const QString applications = root.filePath(QStringLiteral("share"));
        const QString launched = root.filePath(QStringLiteral("launched"));
        const QString recorder = qEnvironmentVariable("ORV_SOURCE_DIR") +
                                 QStringLiteral("/tests/fixtures/orv-record-launch");
        // The one application installed: a program that writes down how it was started.
        const QByteArray exec = recorder.toUtf8() + " " + launched.toUtf8() + " --fresh";
        QVERIFY(!Orv::Testing::writeTextFile(applications,
                                             QStringLiteral("applications/zeppelin-notes.desktop"),
                                             Orv::Testing::applicationEntry("Zeppelin Notes", exec))
                     .isEmpty());
        QVERIFY(QDir().mkpath(home));

        QProcessEnvironment environment = Orv::Testing::orvProcessEnvironment(home);
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), applications);
        QProcess orv;
        orv.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        orv.setProcessEnvironment(environment);
        orv.start(QStringLiteral(ORV_EXECUTABLE), {});
        QVERIFY(orv.waitForStarted());
        const Orv::Testing::ProcessReaper reaper{orv};
        Orv::Testing::ErrorOutput errors(orv);

        X11KeyboardLayout layout;
        Orv::Testing::X11TestClient user(layout);
        // Shown, and typing reaches it.
        const auto showPanel = [&] {
            return Orv::Testing::pressWhenHeld([&] { user.press(launcherDefault); }, orv, errors) &&
                   QTest::qWaitFor([&] { return Orv::Testing::hasKeyboard(orv.processId()); },
                                   30000);
        };
        // The panel's window is shaped to the drawn panel, which grows as rows
        // come. Below the search bar, a query shows either its rows (and the
        // footer) or the one status row, "Searching…" or "No results"; only
        // rows make it taller than the bar and that row.
        const auto panelHeight = [&] {
            return Orv::Testing::shapedHeight(Orv::Testing::launcherWindow(orv.processId()));
        };
        constexpr int statusRowHeight = 42;
        const auto waitForRowsBelow = [&](int searchBarHeight) {
            return QTest::qWaitFor(
                [&] { return panelHeight() > searchBarHeight + statusRowHeight; }, 30000);
        };

        QVERIFY(showPanel());
        const int searchBarHeight = panelHeight();
        QVERIFY2(searchBarHeight > 0, "the shown panel takes no pointer");
        typeText(QStringLiteral("2+3"));
        // The calculator's row comes first; Return copies its value, and the
        // panel stays to show that it did.
        QVERIFY(waitForRowsBelow(searchBarHeight));
        pressKey(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), QByteArray("5"), 30000);
        QVERIFY(Orv::Testing::hasVisibleWindow(orv.processId()));
        // Escape at the root hides it.
        pressKey(QStringLiteral("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!Orv::Testing::hasVisibleWindow(orv.processId()), 30000);

        QVERIFY(showPanel());
        QCOMPARE(panelHeight(), searchBarHeight);
        typeText(QStringLiteral("Zeppelin"));
        QVERIFY(waitForRowsBelow(searchBarHeight));
        pressKey(QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(launched), 30000);
        QFile record(launched);
        QVERIFY(record.open(QIODevice::ReadOnly));
        QCOMPARE(record.readLine(), QByteArray("--fresh\n"));
        QTRY_VERIFY_WITH_TIMEOUT(!Orv::Testing::hasVisibleWindow(orv.processId()), 30000);

        ::kill(pid_t(orv.processId()), SIGTERM);
        QVERIFY(orv.waitForFinished(90000));
        QCOMPARE(orv.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orv.exitCode(), 0);
        // Both uses are on disk.
        const QJsonObject usage =
            Orv::Testing::readJsonObject(home + QStringLiteral("/.local/share/orv/usage.json"));
        QCOMPARE(usage.size(), 2);
    }

    // The Settings mode as a person reaches it: the launcher hot key,
    // "settings" and Tab; a click on the Extensions tab and one on the Files
    // switch turn file search off in "settings.json" at once; Escape gives
    // the keyboard back to the search field and the next Escape leaves the
    // mode; Ctrl+, at the root enters it again.
    void settingsModeSwitchesAnExtensionOff() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString home = root.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        const QString settingsFile = home + QStringLiteral("/.local/share/orv/settings.json");

        QProcessEnvironment environment = Orv::Testing::orvProcessEnvironment(home);
        // No application of the machine answers "settings" before the row.
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), root.filePath(QStringLiteral("none")));
        QProcess orv;
        orv.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        orv.setProcessEnvironment(environment);
        orv.start(QStringLiteral(ORV_EXECUTABLE), {});
        QVERIFY(orv.waitForStarted());
        const Orv::Testing::ProcessReaper reaper{orv};
        Orv::Testing::ErrorOutput errors(orv);
        const qint64 pid = orv.processId();

        X11KeyboardLayout layout;
        Orv::Testing::X11TestClient user(layout);
        QVERIFY(Orv::Testing::pressWhenHeld([&] { user.press(launcherDefault); }, orv, errors));
        QVERIFY(QTest::qWaitFor([&] { return Orv::Testing::hasKeyboard(pid); }, 30000));
        quint32 window = 0;
        QVERIFY(
            QTest::qWaitFor([&] { return (window = Orv::Testing::launcherWindow(pid)); }, 30000));
        const QRect frame = Orv::Testing::windowFrame(window);
        QVERIFY(!frame.isEmpty());

        // The panel draws 380 points of settings under the search bar.
        const auto showsSettings = [&] { return Orv::Testing::shapedHeight(window) >= 62 + 380; };
        typeText(QStringLiteral("settings"));
        // Tab enters the mode once the row is listed; until then it finds no mode.
        bool entered = false;
        for (int attempt = 0; attempt < 10 && !entered; ++attempt) {
            pressKey(QStringLiteral("Tab"));
            entered = QTest::qWaitFor(showsSettings, 5000);
        }
        QVERIFY(entered);

        // The pane changes from General's to the Extensions pane.
        const QPoint paneCorner =
            Orv::Testing::settingsPanelPoint(frame, Orv::Testing::SettingsPanelSpot::pane({}));
        const QRect paneArea(paneCorner, QSize(460, 352));
        const QByteArray generalPane = user.pixels(paneArea);
        QVERIFY(!generalPane.isEmpty());
        user.click(Orv::Testing::settingsPanelPoint(
            frame, Orv::Testing::SettingsPanelSpot::sidebarTab(2)));
        QVERIFY(QTest::qWaitFor([&] { return user.pixels(paneArea) != generalPane; }, 30000));

        user.click(Orv::Testing::settingsPanelPoint(
            frame, Orv::Testing::SettingsPanelSpot::extensionSwitch(0)));
        const auto filesOff = [&] {
            return Orv::Testing::readJsonObject(settingsFile)
                .value(QStringLiteral("disabledProviderIDs"))
                .toArray()
                .contains(QStringLiteral("orv.files"));
        };
        QVERIFY(QTest::qWaitFor(filesOff, 30000));
        QVERIFY(Orv::Testing::hasVisibleWindow(pid));

        // The switch has the keyboard: Escape hands it back, then leaves.
        pressKey(QStringLiteral("Escape"));
        pressKey(QStringLiteral("Escape"));
        QVERIFY(QTest::qWaitFor([&] { return !showsSettings(); }, 30000));
        QVERIFY(Orv::Testing::hasVisibleWindow(pid));
        pressKey(QStringLiteral("ctrl+comma"));
        QVERIFY(QTest::qWaitFor(showsSettings, 30000));

        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(orv.waitForFinished(90000));
        QCOMPARE(orv.exitCode(), 0);
        QVERIFY(filesOff());
    }
};

ORV_GUI_TEST_MAIN(OrvEndToEndTest)
#include "tst_OrvEndToEnd.moc"
