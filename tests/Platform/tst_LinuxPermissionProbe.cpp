// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/linux/LinuxPermissionProbe.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>
#include <xcb/xcb.h>

using Orv::Permission;
using Orv::PermissionStatus;

// Data columns pass their values through Qt's meta-type system. The macro specializes a template
// in the global namespace, so it stays outside the anonymous namespace below.
Q_DECLARE_METATYPE(Orv::PermissionStatus)

namespace {

// The platform name is known once the QGuiApplication exists, so this belongs in test bodies, not
// in static initialisers.
bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// An Xvfb of its own, started with `arguments`, and a connection to it; lets a
// test probe a server that lacks what the shared display offers.
class PrivateXServer {
public:
    explicit PrivateXServer(const QStringList& arguments) {
        m_server.setProgram(QStringLiteral("Xvfb"));
        // With -displayfd 1 Xvfb picks a free display number itself and writes it to standard
        // output, so this server does not collide with the shared display or a parallel run.
        m_server.setArguments(QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"),
                                          QStringLiteral("-screen"), QStringLiteral("0"),
                                          QStringLiteral("64x64x24"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp")} +
                              arguments);
        // Xvfb's messages go to standard error; merged in, they could be read as the display
        // number.
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.start();
        // Xvfb writes its display number once it accepts connections.
        while (!m_server.canReadLine() && m_server.waitForReadyRead(10000)) {
        }
        // The loop above ends with a full line, or when nothing came for ten seconds or Xvfb
        // exited. In the latter cases the number is empty and m_connection stays null.
        const QByteArray number = m_server.readLine().trimmed();
        if (number.isEmpty())
            return;
        // A line "7\n" is trimmed to "7" and becomes display ":7". xcb_connect returns an object
        // even when it fails, and that object must still be given to xcb_disconnect. Setting the
        // pointer to null afterwards keeps the destructor from freeing it twice.
        m_connection = xcb_connect(QByteArray(":" + number).constData(), nullptr);
        if (xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
        }
    }

    // The client side closes before its server goes. Waiting for the exit keeps QProcess from
    // being destroyed while Xvfb still runs.
    ~PrivateXServer() {
        if (m_connection)
            xcb_disconnect(m_connection);
        m_server.terminate();
        m_server.waitForFinished();
    }

    // Null when Xvfb did not start or could not be reached, so check it before use. The connection
    // stays owned by this object.
    xcb_connection_t* connection() const { return m_connection; }

private:
    QProcess m_server;
    xcb_connection_t* m_connection = nullptr;
};

} // namespace

// Runs twice: on the Xvfb display (label x11), where the X probes find what
// Xvfb offers, and on the offscreen platform (label gui), where there is no
// X server to ask.
class LinuxPermissionProbeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest runs init() and cleanup() around each data row, so the folders that one row makes do
    // not carry over into the next through a shared environment.
    void init() { m_environment = std::make_unique<Orv::Testing::TestEnvironment>(); }
    void cleanup() { m_environment.reset(); }

    void displayProbes_data() {
        QTest::addColumn<Permission>("permission");
        // Xvfb offers XTEST and RECORD and lets any client read the root window.
        QTest::newRow("accessibility: XTEST") << Permission::Accessibility;
        QTest::newRow("input monitoring: RECORD") << Permission::InputMonitoring;
        QTest::newRow("screen recording: root window") << Permission::ScreenRecording;
    }

    void displayProbes() {
        QFETCH(Permission, permission);
        Orv::LinuxPermissionProbe probe;
        // Without an X server the answer is NotDetermined rather than Denied: nothing refused
        // access, there was nothing to ask.
        QCOMPARE(probe.status(permission),
                 onX11() ? PermissionStatus::Granted : PermissionStatus::NotDetermined);
    }

    void displayProbes_matchTheLabel() {
        // An x11 run that silently fell back to another platform would test nothing.
        QCOMPARE(onX11(), !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    }

    void displayProbes_followTheServersExtensions_data() {
        QTest::addColumn<QStringList>("serverArguments");
        QTest::addColumn<PermissionStatus>("inputStatus"); // accessibility and input monitoring
        QTest::newRow("with test extensions") << QStringList() << PermissionStatus::Granted;
        // The X server switches XTEST and RECORD off together.
        QTest::newRow("without test extensions")
            << QStringList{QStringLiteral("-extension"), QStringLiteral("XTEST")}
            << PermissionStatus::NotDetermined;
    }

    void displayProbes_followTheServersExtensions() {
        QFETCH(QStringList, serverArguments);
        QFETCH(PermissionStatus, inputStatus);
        // Declared before the probe, so the probe is gone before the connection it was given is
        // closed. The private server makes this test independent of the platform the run uses.
        PrivateXServer server(serverArguments);
        QVERIFY2(server.connection(), "Xvfb did not start");
        Orv::LinuxPermissionProbe probe(server.connection());
        QCOMPARE(probe.status(Permission::Accessibility), inputStatus);
        QCOMPARE(probe.status(Permission::InputMonitoring), inputStatus);
        // Granted in both rows, since reading the root window does not depend on the extensions
        // that the second row turns off.
        QCOMPARE(probe.status(Permission::ScreenRecording), PermissionStatus::Granted);
    }

    void fullDiskAccess_isAlwaysGranted() {
        Orv::LinuxPermissionProbe probe;
        QCOMPARE(probe.status(Permission::FullDiskAccess), PermissionStatus::Granted);
    }

    // The rule behind the rows: a folder that can be read is Granted, something present but
    // unusable is Denied, and nothing there is NotDetermined. A link counts as what it leads to,
    // so a dangling one is missing, not denied.
    void vdirFolders_data() {
        QTest::addColumn<QString>("calendars"); // what ~/.calendars is: "", "dir", "file", "locked"
        QTest::addColumn<QString>("contacts");
        QTest::addColumn<PermissionStatus>("calendarStatus");
        QTest::addColumn<PermissionStatus>("contactStatus");
        const auto granted = PermissionStatus::Granted;
        const auto denied = PermissionStatus::Denied;
        const auto missing = PermissionStatus::NotDetermined;
        QTest::newRow("both missing") << ""
                                      << "" << missing << missing;
        QTest::newRow("both folders") << "dir"
                                      << "dir" << granted << granted;
        QTest::newRow("calendars only") << "dir"
                                        << "" << granted << missing;
        QTest::newRow("contacts only") << ""
                                       << "dir" << missing << granted;
        QTest::newRow("files in their place") << "file"
                                              << "file" << denied << denied;
        QTest::newRow("links to folders") << "link"
                                          << "link" << granted << granted;
        QTest::newRow("dangling links") << "dangling"
                                        << "dangling" << missing << missing;
        QTest::newRow("unreadable folders") << "locked"
                                            << "locked" << denied << denied;
    }

    void vdirFolders() {
        QFETCH(QString, calendars);
        QFETCH(QString, contacts);
        QFETCH(PermissionStatus, calendarStatus);
        QFETCH(PermissionStatus, contactStatus);
        // Looking at one column is enough, because the row that locks a folder locks both.
        if (calendars == QLatin1String("locked") && ::geteuid() == 0)
            QSKIP("root reads every folder whatever its mode");
        QVERIFY(make(QStringLiteral(".calendars"), calendars));
        QVERIFY(make(QStringLiteral(".contacts"), contacts));
        Orv::LinuxPermissionProbe probe;
        QCOMPARE(probe.status(Permission::Calendars), calendarStatus);
        QCOMPARE(probe.status(Permission::Reminders), calendarStatus); // VTODO in calendars
        QCOMPARE(probe.status(Permission::Contacts), contactStatus);
    }

    void requestAccess_answersAtOnceWithoutError() {
        Orv::LinuxPermissionProbe probe;
        for (Permission permission : Orv::allPermissions) {
            auto task = probe.requestAccess(permission);
            // A task that is ready before anyone waits for it finished without suspending, so no
            // prompt or reply is pending. The awaited result must then convert to false, which
            // stands for no error.
            QVERIFY(task.isReady());
            QVERIFY(!QCoro::waitFor(std::move(task)));
        }
    }

private:
    // Makes ~/NAME what `kind` says.
    bool make(const QString& name, const QString& kind) {
        const QString path = m_environment->home() + QLatin1Char('/') + name;
        const QString target = m_environment->root() + QLatin1Char('/') + name;
        if (kind.isEmpty())
            return true;
        if (kind == QLatin1String("dir"))
            return QDir().mkpath(path);
        if (kind == QLatin1String("file")) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly);
        }
        if (kind == QLatin1String("link"))
            return QDir().mkpath(target) && QFile::link(target, path);
        // The same link as above, but its target is not created.
        if (kind == QLatin1String("dangling"))
            return QFile::link(target, path);
        // Write permission alone leaves the owner unable to list or enter the folder.
        if (kind == QLatin1String("locked"))
            return QDir().mkpath(path) && QFile::setPermissions(path, QFileDevice::WriteOwner);
        return false;
    }

    // Null between tests; make() needs the environment that init() sets.
    std::unique_ptr<Orv::Testing::TestEnvironment> m_environment;
};

ORV_GUI_TEST_MAIN(LinuxPermissionProbeTest)
#include "tst_LinuxPermissionProbe.moc"
