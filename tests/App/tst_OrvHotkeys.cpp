// SPDX-License-Identifier: GPL-3.0-or-later
// The real `orv` on the X display while another client holds the launcher
// combination the user configured: Orv says so and answers its default.

#include "OrvProcessSupport.h"
#include "OrvTest.h"
#include "Platform/linux/X11KeyboardLayout.h"
#include "X11TestClient.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>

using namespace Orv;

namespace {

// The mask is the sum of its modifier bits: 0x100000 for Ctrl plus 0x020000 for Shift gives
// 0x120000. Key code 49 is Space. Both tests press this combination, so it has to stay equal to
// the default built into the executable.
constexpr KeyCombo launcherDefault{49, 0x120000}; // Ctrl+Shift+Space

} // namespace

// Each test starts the executable in a temporary home, waits on its standard error for the line
// that marks the hot keys as ready, and only then presses keys from a second X client. The waits
// matter because the processes share nothing but the display, the home and their output.
class OrvHotkeysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // The native interface is null when Qt runs on another platform plugin. A failure here
        // stops the whole class before a process is started.
        QVERIFY2(qGuiApp->nativeInterface<QNativeInterface::QX11Application>(),
                 "needs the X11 display of scripts/test.sh");
    }

    void combinationHeldElsewhereFallsBackToTheDefault() {
        X11KeyboardLayout layout;
        Orv::Testing::X11TestClient other(layout);
        // Ctrl+Alt+K, held as a desktop's shortcut daemon would.
        const quint16 ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
        // X11 gives a key and modifier combination to one client at a time, so this grab must be
        // in place before the executable starts and asks for the same one.
        QVERIFY(other.grab("AC08", ctrlAlt));
        // QVERIFY returns from the function on failure, so the guard is what gives the key back on
        // those paths. It is declared after the client and therefore runs while the client still
        // exists.
        const auto release = qScopeGuard([&] { other.ungrab("AC08", ctrlAlt); });

        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString folder = home.filePath(QStringLiteral(".local/share/orv"));
        QVERIFY(QDir().mkpath(folder));
        // 1572864 is 0x180000, that is 0x100000 for Ctrl plus 0x080000 for Alt, and key code 40 is
        // K: the combination grabbed above.
        const QByteArray configured = R"({"onboardingCompleted": true,
            "launcherHotkey": {"keyCode": 40, "modifierMask": 1572864}})";
        QFile settings(folder + QStringLiteral("/settings.json"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(configured);
        // Closing flushes the buffered bytes, so the child process finds the complete file.
        settings.close();

        QProcess orv;
        // Declared after the process, so it is destroyed first, while the process object is still
        // there, also when a check fails early.
        const Orv::Testing::ProcessReaper reaper{orv};
        orv.setProcessEnvironment(Orv::Testing::orvProcessEnvironment(home.path()));
        orv.start(QStringLiteral(ORV_EXECUTABLE), {});
        QVERIFY(orv.waitForStarted());

        const QByteArray line =
            "orv: launcher hotkey registration failed: another program holds Ctrl+Alt+K\n";
        Orv::Testing::ErrorOutput errors(orv);
        QVERIFY(errors.waitForLine(Orv::Testing::hotkeysReadyLine, 90000));
        // The failure must have been reported by the time the hot keys are ready, and once only.
        QCOMPARE(errors.read().count(line), 1);

        // The default answers.
        QVERIFY(Orv::Testing::pressWhenHeld([&] { other.press(launcherDefault); }, orv, errors));

        // Only the live binding fell back: the file keeps the user's choice.
        QVERIFY(settings.open(QIODevice::ReadOnly));
        // The raw bytes are compared, so even a rewrite with the same values in another layout
        // would fail.
        QCOMPARE(settings.readAll(), configured);

        ::kill(pid_t(orv.processId()), SIGTERM);
        QVERIFY(orv.waitForFinished(90000));
        // A process ended by the signal itself would count as CrashExit. NormalExit with code 0
        // shows that SIGTERM was turned into an orderly quit.
        QCOMPARE(orv.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orv.exitCode(), 0);
        // Counted again after the exit, to catch a repeat during the fallback, the key press or
        // the shutdown.
        QCOMPARE(errors.read().count(line), 1);
    }

    void aSecondOrvSaysSoAndLeavesTheFirstItsHotKeys() {
        X11KeyboardLayout layout;
        Orv::Testing::X11TestClient other(layout);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // Both processes get this same environment, and so the same home. With separate homes they
        // need not get in each other's way.
        const QProcessEnvironment environment = Orv::Testing::orvProcessEnvironment(home.path());

        QProcess first;
        const Orv::Testing::ProcessReaper reaper{first};
        first.setProcessEnvironment(environment);
        first.start(QStringLiteral(ORV_EXECUTABLE), {});
        QVERIFY(first.waitForStarted());
        // It holds the lock long before its hot keys.
        Orv::Testing::ErrorOutput errors(first);
        // Waiting this long makes sure the first process is established before the second starts;
        // otherwise either could win.
        QVERIFY(errors.waitForLine(Orv::Testing::hotkeysReadyLine, 90000));

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(ORV_EXECUTABLE), {});
        QVERIFY(second.waitForFinished(90000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        // Compared as a whole, so a hot key failure reported by the second process would show up
        // as extra text.
        QCOMPARE(second.readAllStandardError(), QByteArray("Orv is already running\n"));

        // Pressed after the second process has ended, which proves that its start and exit did not
        // take the combination from the first.
        QVERIFY(Orv::Testing::pressWhenHeld([&] { other.press(launcherDefault); }, first, errors));
        ::kill(pid_t(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(90000));
        QCOMPARE(first.exitCode(), 0);
    }
};

ORV_GUI_TEST_MAIN(OrvHotkeysTest)
#include "tst_OrvHotkeys.moc"
