// SPDX-License-Identifier: GPL-3.0-or-later
// The real `orv` on the X display, used as a person would: the launcher hot
// key, a sum copied with Return, Escape, an application found by name and
// started, and SIGTERM with every store written.

#include "ClipboardOwnerProcess.h"
#include "DesktopFiles.h"
#include "OrvProcessSupport.h"
#include "OrvTest.h"
#include "Platform/linux/X11KeyboardLayout.h"
#include "StoreFiles.h"
#include "X11TestClient.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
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

// Copies `bytes` as `target` with xclip, which stays to serve them until
// another program copies, and waits until it owns the clipboard.
bool copyWithXclip(const char* target, const QByteArray& bytes) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                 QString::fromLatin1(target), QStringLiteral("-i")});
    if (!xclip.waitForStarted())
        return false;
    xclip.write(bytes);
    xclip.closeWriteChannel();
    // xclip leaves a child behind that owns the selection, and then exits.
    if (!xclip.waitForFinished(10000) || xclip.exitCode() != 0)
        return false;
    return QTest::qWaitFor(
        [&] {
            return run(QStringLiteral("xclip"),
                       {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                        QStringLiteral("-t"), QString::fromLatin1(target), QStringLiteral("-o")}) ==
                   bytes;
        },
        10000);
}

QByteArray clipboardText() {
    return run(QStringLiteral("xclip"),
               {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
}

// Installs one application in `applications`: "Zeppelin Notes", a program
// that writes down how it was started to the file `launched`, with
// `arguments` after it.
bool installRecorder(const QString& applications, const QString& launched,
                     const QByteArray& arguments) {
    const QString recorder = qEnvironmentVariable("ORV_SOURCE_DIR") +
                             QStringLiteral("/tests/fixtures/orv-record-launch");
    const QByteArray exec = recorder.toUtf8() + " " + launched.toUtf8() + arguments;
    return !Orv::Testing::writeTextFile(applications,
                                        QStringLiteral("applications/zeppelin-notes.desktop"),
                                        Orv::Testing::applicationEntry("Zeppelin Notes", exec))
                .isEmpty();
}

// `orv` as each case runs it: its output passed on, its standard error read
// as it comes, and killed when a case fails before ending it.
struct RunningOrv {
    QProcess process;
    Orv::Testing::ErrorOutput errors{process};
    const Orv::Testing::ProcessReaper reaper{process};

    bool start(const QProcessEnvironment& environment) {
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ORV_EXECUTABLE), {});
        return process.waitForStarted();
    }
};

// Shows the launcher of `orv` with its hot key, pressed by `user` once `orv`
// says it holds it, and waits until typing reaches it.
bool showPanel(Orv::Testing::X11TestClient& user, RunningOrv& orv) {
    return Orv::Testing::pressWhenHeld([&] { user.press(launcherDefault); }, orv.process,
                                       orv.errors) &&
           QTest::qWaitFor([&] { return Orv::Testing::hasKeyboard(orv.process.processId()); },
                           30000);
}

// The height of the panel `pid` draws: its window is shaped to it.
int panelHeight(qint64 pid) {
    return Orv::Testing::shapedHeight(Orv::Testing::launcherWindow(pid));
}

// Below the search bar a query shows either its rows (and the footer) or the
// one status row, "Searching…" or "No results", 42 high; only rows make the
// panel taller than the bar and that row. Waits for them, so Return finds
// the row it is meant for.
// Waits until the panel of `pid` draws `height` points.
bool waitForHeight(qint64 pid, int height) {
    return QTest::qWaitFor([&] { return panelHeight(pid) == height; }, 30000);
}

bool waitForRows(qint64 pid, int searchBarHeight) {
    constexpr int statusRowHeight = 42;
    if (QTest::qWaitFor([&] { return panelHeight(pid) > searchBarHeight + statusRowHeight; },
                        30000))
        return true;
    // The bar alone means the typing was lost; the bar and the status row,
    // that the search never answered.
    qWarning("the panel is %d high, the search bar %d", panelHeight(pid), searchBarHeight);
    return false;
}

} // namespace

class OrvEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(qGuiApp->nativeInterface<QNativeInterface::QX11Application>(),
                 "needs the X11 display of scripts/test.sh");
    }

    // Copies in other programs reach "clipboard.json" while orv runs: a text
    // and then a PNG copied with xclip are listed, the image first; a copy
    // that a password manager marks "secret" leaves no trace.
    void copiesInOtherProgramsReachTheHistory() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString home = root.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        const QString dataFolder = home + QStringLiteral("/.local/share/orv");
        RunningOrv running;
        QVERIFY(running.start(Orv::Testing::orvProcessEnvironment(home)));
        // The monitor starts before the hot keys are taken.
        QVERIFY(running.errors.waitForLine(Orv::Testing::hotkeysReadyLine, 90000));

        Orv::Testing::ClipboardOwnerProcess owner;
        QVERIFY(owner.start({}, {{QStringLiteral("UTF8_STRING"), "hunter2"},
                                 {QStringLiteral("x-kde-passwordManagerHint"), "secret"}}));
        // orv has read the hint, and goes no further.
        QVERIFY(owner.waitForAnswer("x-kde-passwordManagerHint", 30000));
        QVERIFY(copyWithXclip("UTF8_STRING", "copied in another program"));
        const auto listed = [&] {
            return QJsonDocument::fromJson(
                       Orv::Testing::readFileBytes(dataFolder + QStringLiteral("/clipboard.json")))
                .array();
        };
        // Each copy is caught by its own tick.
        QTRY_COMPARE_WITH_TIMEOUT(listed().size(), 1, 30000);
        QImage picture(32, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        QVERIFY(copyWithXclip("image/png", png));
        QTRY_COMPARE_WITH_TIMEOUT(listed().size(), 2, 30000);
        QCOMPARE(listed()[0].toObject()[QStringLiteral("kind")].toString(),
                 QStringLiteral("image"));
        QCOMPARE(listed()[1].toObject()[QStringLiteral("text")].toString(),
                 QStringLiteral("copied in another program"));
        const QString image =
            listed()[0].toObject()[QStringLiteral("imageRelativePath")].toString();
        QCOMPARE(
            Orv::Testing::readFileBytes(dataFolder + QStringLiteral("/clipboard-images/") + image),
            png);
        QVERIFY(!Orv::Testing::readFileBytes(dataFolder + QStringLiteral("/clipboard.json"))
                     .contains("hunter2"));
        QCOMPARE(QDir(dataFolder + QStringLiteral("/clipboard-images")).entryList(QDir::Files),
                 QStringList{image});
    }

    void calculatesLaunchesHidesAndQuits() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString home = root.filePath(QStringLiteral("home"));
        const QString applications = root.filePath(QStringLiteral("share"));
        const QString launched = root.filePath(QStringLiteral("launched"));
        QVERIFY(installRecorder(applications, launched, " --fresh"));
        QVERIFY(QDir().mkpath(home));

        QProcessEnvironment environment = Orv::Testing::orvProcessEnvironment(home);
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), applications);
        RunningOrv running;
        QVERIFY(running.start(environment));
        QProcess& orv = running.process;
        const qint64 pid = orv.processId();

        X11KeyboardLayout layout;
        Orv::Testing::X11TestClient user(layout);

        QVERIFY(showPanel(user, running));
        const int searchBarHeight = panelHeight(pid);
        QVERIFY2(searchBarHeight > 0, "the shown panel has no shape");
        typeText(QStringLiteral("2+3"));
        // The calculator's row comes first; Return copies its value, and the
        // panel stays to show that it did.
        QVERIFY(waitForRows(pid, searchBarHeight));
        pressKey(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), QByteArray("5"), 30000);
        QVERIFY(Orv::Testing::hasVisibleWindow(orv.processId()));
        // Escape at the root hides it.
        pressKey(QStringLiteral("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!Orv::Testing::hasVisibleWindow(orv.processId()), 30000);

        QVERIFY(showPanel(user, running));
        // A panel hidden with rows may show them for a moment more; the fresh
        // query's bar alone follows.
        QVERIFY(waitForHeight(pid, searchBarHeight));
        typeText(QStringLiteral("Zeppelin"));
        QVERIFY(waitForRows(pid, searchBarHeight));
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
        RunningOrv running;
        QVERIFY(running.start(environment));
        QProcess& orv = running.process;
        const qint64 pid = orv.processId();

        X11KeyboardLayout layout;
        Orv::Testing::X11TestClient user(layout);
        QVERIFY(showPanel(user, running));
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

    // A file row lends Return to its Open action while it is selected; once
    // the query finds an application instead, Return starts that, also when
    // the panel was hidden and shown in between.
    void returnStartsTheApplicationAfterAFileRow() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString home = root.filePath(QStringLiteral("home"));
        const QString applications = root.filePath(QStringLiteral("share"));
        const QString launched = root.filePath(QStringLiteral("launched"));
        QVERIFY(installRecorder(applications, launched, {}));
        // The file the (fake) index finds for any name.
        const QString file =
            Orv::Testing::writeTextFile(home, QStringLiteral("notes/quokka-report.txt"), "notes");
        QVERIFY(!file.isEmpty());
        const QString index = root.filePath(QStringLiteral("plocate"));
        QVERIFY(QDir().mkpath(index));
        QVERIFY(!Orv::Testing::writeTextFile(index, QStringLiteral("mode"), "paths\n").isEmpty());
        QVERIFY(!Orv::Testing::writeTextFile(index, QStringLiteral("output"), file.toUtf8() + '\0')
                     .isEmpty());

        QProcessEnvironment environment = Orv::Testing::orvProcessEnvironment(home);
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), applications);
        environment.insert(QStringLiteral("ORV_TEST_PLOCATE_DIR"), index);
        environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("ORV_SOURCE_DIR") +
                                                       QStringLiteral("/tests/fixtures:") +
                                                       qEnvironmentVariable("PATH"));
        RunningOrv running;
        QVERIFY(running.start(environment));
        QProcess& orv = running.process;
        const qint64 pid = orv.processId();

        X11KeyboardLayout layout;
        Orv::Testing::X11TestClient user(layout);

        int searchBarHeight = 0;
        for (const bool hidesBetween : {false, true}) {
            QFile::remove(launched);
            QVERIFY(showPanel(user, running));
            // Measured on the first panel, which has shown nothing yet.
            if (searchBarHeight == 0)
                searchBarHeight = panelHeight(pid);
            QVERIFY(waitForHeight(pid, searchBarHeight));
            typeText(QStringLiteral("quokka"));
            QVERIFY(waitForRows(pid, searchBarHeight)); // the file row and its rail
            if (hidesBetween) {
                pressKey(QStringLiteral("Escape"));
                QTRY_VERIFY_WITH_TIMEOUT(!Orv::Testing::hasVisibleWindow(pid), 30000);
                QVERIFY(showPanel(user, running));
            }
            // The query emptied (the bar alone again), then the application's name.
            pressKey(QStringLiteral("ctrl+a"));
            pressKey(QStringLiteral("BackSpace"));
            QVERIFY(waitForHeight(pid, searchBarHeight));
            typeText(QStringLiteral("Zeppelin"));
            QVERIFY(waitForRows(pid, searchBarHeight));
            pressKey(QStringLiteral("Return"));
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(launched), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(!Orv::Testing::hasVisibleWindow(pid), 30000);
        }

        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(orv.waitForFinished(90000));
        QCOMPARE(orv.exitCode(), 0);
    }
};

ORV_GUI_TEST_MAIN(OrvEndToEndTest)
#include "tst_OrvEndToEnd.moc"
