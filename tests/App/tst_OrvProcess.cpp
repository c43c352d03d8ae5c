// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real `orv` executable: it must stay up with no window until it is
// told to quit, then exit cleanly; without a display it must say why and fail.

#include "OrvTest.h"

#include <QFile>
#include <QProcess>

#include <csignal>

namespace {

// Whether `pid` has installed a handler for `signalNumber` (SigCgt in /proc).
bool catchesSignal(qint64 pid, int signalNumber) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            const quint64 mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
            return mask & (quint64(1) << (signalNumber - 1));
        }
    }
    return false;
}

} // namespace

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
        orv.setProcessChannelMode(QProcess::ForwardedChannels);
        // Orv looks into the secret store at start: never the machine's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        orv.setProcessEnvironment(environment);
        orv.start(QStringLiteral(ORV_EXECUTABLE), {});
        QVERIFY(orv.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(catchesSignal(orv.processId(), signalNumber), 20000);
        QCOMPARE(orv.state(), QProcess::Running);
        ::kill(pid_t(orv.processId()), signalNumber);
        QVERIFY(orv.waitForFinished(20000));
        QCOMPARE(orv.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orv.exitCode(), 0);
    }

    void refusesToStartWithoutDisplay() {
        QProcess orv;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        orv.setProcessEnvironment(environment);
        orv.start(QStringLiteral(ORV_EXECUTABLE), {});
        QVERIFY(orv.waitForFinished(20000));
        QCOMPARE(orv.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orv.exitCode(), 1);
        QCOMPARE(orv.readAllStandardError(),
                 QByteArray("orv: Orv needs an X11 display, and DISPLAY is not set\n"));
    }
};

ORV_TEST_MAIN(OrvProcessTest)
#include "tst_OrvProcess.moc"
