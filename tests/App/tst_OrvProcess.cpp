// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real `orv` executable: it must stay up with no window until it is
// told to quit, then exit cleanly; without a display it must say why and fail;
// started for a UI test it must reset its settings and announce when ready.

#include "OrvProcessSupport.h"
#include "OrvTest.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace {

// Whether `pid` has installed a handler for `signalNumber` (SigCgt in /proc).
bool catchesSignal(qint64 pid, int signalNumber) {
    // The proc file is read afresh on each call, so the function can be polled while the process
    // is still starting.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    // A process that is already gone has no such file. That counts as not catching the signal, and
    // a polling caller runs into its timeout.
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            // Skips the seven characters of "SigCgt:" and reads the rest as a hexadecimal mask.
            // Signal n is bit n - 1: SIGTERM is 15, so its bit is 0x4000, and SIGINT is 2, so its
            // bit is 0x2.
            const quint64 mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
            return mask & (quint64(1) << (signalNumber - 1));
        }
    }
    // Reached when the status text has no SigCgt line.
    return false;
}

} // namespace

// Every test drives a child process from outside and judges it by its exit status, its output and
// the settings file it leaves. Tests that signal the child first wait for a sign that it is up,
// since a signal sent too early would kill it instead of making it quit.
class OrvProcessTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void staysUpUntilSignalled_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void staysUpUntilSignalled() {
        QFETCH(int, signalNumber);
        QProcess orv;
        // The child writes straight to the test's own output, so its messages appear in the test
        // log; nothing here reads them.
        orv.setProcessChannelMode(QProcess::ForwardedChannels);
        orv.setProcessEnvironment(Orv::Testing::orvProcessEnvironment());
        orv.start(QStringLiteral(ORV_EXECUTABLE), {});
        QVERIFY(orv.waitForStarted());
        // A started process is not yet a ready one. Until the handler is installed the signal's
        // default action would end the process, and the NormalExit check below would fail.
        QTRY_VERIFY_WITH_TIMEOUT(catchesSignal(orv.processId(), signalNumber), 90000);
        // Catches a process that installed its handler and then ended by itself before any signal
        // was sent.
        QCOMPARE(orv.state(), QProcess::Running);
        ::kill(pid_t(orv.processId()), signalNumber);
        QVERIFY(orv.waitForFinished(90000));
        QCOMPARE(orv.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orv.exitCode(), 0);
    }

    void recordingModeResetsTheSettingsAndAnnouncesReadiness() {
        // A home of its own, with settings far from the test values.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString dataHome = home.filePath(QStringLiteral(".local/share"));
        const QString settingsPath = dataHome + QStringLiteral("/orv/settings.json");
        QVERIFY(QDir().mkpath(dataHome + QStringLiteral("/orv")));
        {
            // The block ends the file object's life, which flushes and closes the file before the
            // child starts.
            QFile settings(settingsPath);
            QVERIFY(settings.open(QIODevice::WriteOnly));
            // Apart from the theme, these values differ from those expected after the reset, so
            // finding the expected ones proves that the file was rewritten.
            settings.write(R"({"onboardingCompleted": false, "launcherThemeID": "nord",
                "launcherHotkey": {"keyCode": 40, "modifierMask": 1572864},
                "launchAtLoginPrompted": false,
                "launcherPanelPositions": {"display-1": {"x": 1, "y": 2}}})");
        }
        QProcess orv;
        // Only standard error is forwarded. Standard output stays in the pipe, where the test
        // reads the announcement.
        orv.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The reset, not the test, marks onboarding done.
        orv.setProcessEnvironment(
            Orv::Testing::orvProcessEnvironment(home.path(), Orv::Testing::Onboarding::FirstRun));
        orv.start(QStringLiteral(ORV_EXECUTABLE), {QStringLiteral("--uitest-reset-state"),
                                                   QStringLiteral("--uitest-recording-mode")});
        QVERIFY(orv.waitForStarted());
        // Read through the pipe: the line must not wait in a buffer.
        QByteArray output;
        // Each poll appends what has arrived, because the line may come in pieces. The newline
        // marks it as complete, and the comparison then rejects anything printed before it.
        QTRY_VERIFY_WITH_TIMEOUT((output += orv.readAllStandardOutput()).contains('\n'), 90000);
        QCOMPARE(output, QByteArray("=== ORV RECORDING READY ===\n"));

        QJsonObject settings;
        // The announcement does not promise that the file is already written, so the file is
        // polled too. It started with onboardingCompleted false, so true means the new content is
        // there. The assignment inside the condition leaves the last parsed object in the variable
        // for the checks below.
        QTRY_VERIFY_WITH_TIMEOUT((settings = Orv::Testing::readJsonObject(settingsPath))
                                     .value(u"onboardingCompleted"_qs)
                                     .toBool(),
                                 90000);
        // Whole objects are compared, so an additional key in the stored combination would fail as
        // well. The file held key code 40 before.
        QCOMPARE(settings.value(u"launcherHotkey"_qs).toObject(),
                 (QJsonObject{{u"keyCode"_qs, 49}, {u"modifierMask"_qs, 0x120000}}));
        QCOMPARE(settings.value(u"claudeHotkey"_qs).toObject(),
                 (QJsonObject{{u"keyCode"_qs, 49}, {u"modifierMask"_qs, 0x0A0000}}));
        QCOMPARE(settings.value(u"focusHotkey"_qs).toObject(),
                 (QJsonObject{{u"keyCode"_qs, 3}, {u"modifierMask"_qs, 0x0C0000}}));
        QCOMPARE(settings.value(u"launchAtLoginPrompted"_qs), QJsonValue(true));
        QCOMPARE(settings.value(u"snippetExpansionEnabled"_qs), QJsonValue(false));
        // A missing key also reads as an empty object, so this passes whether the positions were
        // emptied or removed.
        QCOMPARE(settings.value(u"launcherPanelPositions"_qs).toObject(), QJsonObject());
        QCOMPARE(settings.value(u"focus"_qs).toObject().value(u"captureMode"_qs),
                 QJsonValue(u"snapshot"_qs));
        // The theme is the one seeded value that has to survive: the reset changes particular
        // settings and does not replace the whole file with defaults.
        QCOMPARE(settings.value(u"launcherThemeID"_qs), QJsonValue(u"nord"_qs));

        ::kill(pid_t(orv.processId()), SIGTERM);
        QVERIFY(orv.waitForFinished(90000));
        QCOMPARE(orv.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orv.exitCode(), 0);
        // The earlier reads consumed the announcement, so anything found here was printed after
        // it.
        QCOMPARE(orv.readAllStandardOutput(), QByteArray());
    }

    // Answered without a display and without starting anything.
    void informationOptionsPrintAndExit_data() {
        // Each row lists fragments that must occur somewhere in the output, which leaves the rest
        // of the help text free to change.
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArrayList>("printed");
        QTest::newRow("--help") << u"--help"_qs
                                << QByteArrayList{"Usage: ", "orv [options]", "-h, --help",
                                                  "-v, --version", "keyboard launcher"};
        QTest::newRow("-h") << u"-h"_qs << QByteArrayList{"Usage: ", "--version"};
        QTest::newRow("--version") << u"--version"_qs << QByteArrayList{"orv 0.1.0\n"};
    }
    void informationOptionsPrintAndExit() {
        QFETCH(QString, option);
        QFETCH(QByteArrayList, printed);
        QProcess orv;
        QProcessEnvironment environment = Orv::Testing::orvProcessEnvironment();
        // Without these variables the child has neither a display nor a chosen Qt platform to fall
        // back on, so an option handled only after the GUI came up would fail here.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        orv.setProcessEnvironment(environment);
        orv.start(QStringLiteral(ORV_EXECUTABLE), {option});
        QVERIFY(orv.waitForFinished(90000));
        QCOMPARE(orv.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orv.exitCode(), 0);
        const QByteArray output = orv.readAllStandardOutput();
        // The complete output is given as the failure message, to show what was printed in place
        // of the fragment.
        for (const QByteArray& text : printed)
            QVERIFY2(output.contains(text), output.constData());
        // The UI-test options are none of a person's business.
        QVERIFY(!output.contains("uitest"));
        // Even a warning on standard error fails the test.
        QCOMPARE(orv.readAllStandardError(), QByteArray());
    }

    void refusesToStartWithoutDisplay() {
        QProcess orv;
        // Starts from the test's own environment, not the prepared one the other tests use, and
        // takes out the variables that name a display, a session type or a Qt platform.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        orv.setProcessEnvironment(environment);
        orv.start(QStringLiteral(ORV_EXECUTABLE), {});
        QVERIFY(orv.waitForFinished(90000));
        // Qt aborts when it cannot load a platform plugin, which would count as a crash. A normal
        // exit with code 1 shows that the executable noticed the lack of a display itself.
        QCOMPARE(orv.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orv.exitCode(), 1);
        QCOMPARE(orv.readAllStandardError(),
                 QByteArray("orv: Orv needs an X11 display, and DISPLAY is not set\n"));
    }
};

ORV_TEST_MAIN(OrvProcessTest)
#include "tst_OrvProcess.moc"
