// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux system actions against fake logind, session managers and UDisks2
// on a private bus, a fake gsettings on PATH and a fixture trash. Nothing
// here can reach the machine's own buses or settings.

#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/fake/FakeColorSchemePreference.h"
#include "Platform/fake/FakeQuittableApplications.h"
#include "Platform/linux/LinuxSystemControl.h"
#include "PrivateSessionBus.h"

#include <QCoro/QCoroTask>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using Orv::ColorScheme;
using Orv::LinuxSystemControl;
using Orv::QuittableApplications;
using OptionalScheme = std::optional<ColorScheme>;
using OptionalText = std::optional<QString>;
using Operation = QCoro::Task<> (LinuxSystemControl::*)();
using Properties = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Properties>;

// These let the tables keep optionals and a pointer to a LinuxSystemControl method in a column.
// With Operation a row chooses which method the shared test body calls.
Q_DECLARE_METATYPE(OptionalScheme)
Q_DECLARE_METATYPE(OptionalText)
Q_DECLARE_METATYPE(Operation)

namespace {

// Gives an argument the short form used in the expected logs. An option map arrives as an
// undecoded QDBusArgument, and only its size is shown: "{}" when empty, "{2 options}" for two
// entries. Other values use their plain text, such as "true" or "0". A container that is not a
// string-to-variant map would need a case of its own.
QString describeArgument(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const auto options = qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
        return options.isEmpty() ? u"{}"_s : u"{%1 options}"_s.arg(options.size());
    }
    return value.toString();
}

// Answers every call to the objects at and below one path with an empty
// reply, and appends "PATH INTERFACE.MEMBER(ARGUMENTS)" to a shared log.
// Calls named in `failing` ("PATH MEMBER") answer with an error; `answer`
// may give a reply of its own.
class RecordingObject : public QDBusVirtualObject {
public:
    // The log is kept by reference and has to outlive this object.
    explicit RecordingObject(QStringList& log)
        : m_log(log) {}

    // The interface is not part of the key: "/org/freedesktop/login1 Suspend" is enough. The set
    // is looked up on each call, so a test can add entries after the object is registered.
    QSet<QString> failing;
    // Returning no value leaves the call to the default empty reply, so a test handles just the
    // members it cares about.
    std::function<std::optional<QDBusMessage>(const QDBusMessage&)> answer;

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        QStringList arguments;
        for (const QVariant& argument : message.arguments())
            arguments.append(describeArgument(argument));
        // Logged before the reply is chosen, so refused calls show up in the log as well.
        m_log.append(message.path() + u' ' + message.interface() + u'.' + message.member() + u'(' +
                     arguments.join(u", "_s) + u')');
        // A refusal takes precedence over `answer`. The test for an empty `answer` further down is
        // needed because calling an empty std::function throws.
        if (failing.contains(message.path() + u' ' + message.member())) {
            connection.send(message.createErrorReply(u"org.freedesktop.DBus.Error.Failed"_s,
                                                     u"refused by the test"_s));
        } else if (std::optional<QDBusMessage> reply = answer ? answer(message) : std::nullopt) {
            connection.send(*reply);
        } else {
            connection.send(message.createReply());
        }
        // True tells QtDBus that the message was dealt with; with false it would send an error
        // reply of its own.
        return true;
    }

private:
    QStringList& m_log;
};

const QString gnomePath = u"/org/gnome/SessionManager"_s;
// Xfce's service is org.xfce.SessionManager, while its interface in the expected calls is
// org.xfce.Session.Manager, with one more dot.
const QString xfcePath = u"/org/xfce/SessionManager"_s;
const QString kdePath = u"/LogoutPrompt"_s;
// Drives and block devices lie below this path, so one object registered here with its subpaths
// receives the calls to all of them.
const QString udisksPath = u"/org/freedesktop/UDisks2"_s;

QString drive(const QString& name) {
    return udisksPath + u"/drives/"_s + name;
}
QString block(const QString& name) {
    return udisksPath + u"/block_devices/"_s + name;
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    // The old value is saved by the initialisers before the body overwrites it. The name is kept
    // as a pointer, so pass a string literal or something else that outlives the object.
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name)
        , m_saved(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    // A variable that was not set before is removed again, not left empty, since code may tell the
    // two apart. Objects for the same name must end in reverse order of creation, as nested scopes
    // do.
    ~ScopedEnvironment() {
        if (m_wasSet)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    QByteArray m_saved;
    bool m_wasSet;
};

// A file that cannot be opened reads as no lines, so a log that was never written compares equal
// to an empty list.
QStringList readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Replaces the file's content. A failed QVERIFY marks the test as failed but returns just from
// this function, so the caller carries on.
void writeLine(const QString& path, const QString& line) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(line.toUtf8() + '\n');
}

} // namespace

// Each test puts RecordingObjects on the private bus with serve(), runs one action of m_control
// and compares what arrived in m_log, and often what LogCapture caught, with the expected lines.
// The fakes live in the test's own thread, so they can answer only while its event loop runs;
// QCoro::waitFor keeps it running until the action's task is done. Actions that go through
// gsettings are checked in the same way against the call log of FakeGSettings.
class LinuxSystemControlTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // The fake UDisks2 reply nests these types: objects by path, interfaces by name, and mount
        // points as byte arrays within the properties. ManagedObjects contains Properties, so the
        // inner type is registered first.
        qDBusRegisterMetaType<QByteArrayList>();
        qDBusRegisterMetaType<Properties>();
        qDBusRegisterMetaType<ManagedObjects>();
    }

    void init() {
        m_bus = std::make_unique<Orv::Testing::PrivateSessionBus>();
        // A failure here keeps QTest from running the test function, which would otherwise work
        // with a dead bus.
        QVERIFY(m_bus->isValid());
        // The fakes get a connection apart from the control's two, so calls cross the bus as they
        // would between programs. Both of the control's connections lead to this one bus, so
        // serve() reaches it whichever of them a call uses.
        m_services = m_bus->connect();
        m_control = std::make_unique<LinuxSystemControl>(m_bus->connect(), m_bus->connect(),
                                                         m_colorScheme, m_applications);
    }
    void cleanup() {
        // The control goes first because it uses the bus and the two fakes. The bus follows, so no
        // call can arrive while the recording objects are destroyed, and the log they refer to is
        // cleared after them.
        m_control.reset();
        m_bus.reset();
        m_objects.clear();
        m_log.clear();
        m_applications = {};
        m_colorScheme.setPreferredColorScheme(std::nullopt);
    }

    void suspend_asksLogindAllowingItToAsk() {
        serve(u"org.freedesktop.login1"_s, u"/org/freedesktop/login1"_s);
        QCoro::waitFor(m_control->suspend());
        // The argument true is logind's interactive flag, which permits an authorization prompt
        // for the user.
        QCOMPARE(m_log, QStringList{u"/org/freedesktop/login1 "
                                    u"org.freedesktop.login1.Manager.Suspend(true)"_s});
    }

    // A refused call says so in one line naming the command; an accepted
    // one logs nothing.
    void refusedLogindCalls_logOneLineNamingTheCommand_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("logLines");
        // Made of the error name and text that RecordingObject sends. The front part is the
        // command's name in Orv, so the D-Bus member Suspend is reported as "Sleep".
        const QString refusal =
            u" failed: org.freedesktop.DBus.Error.Failed: refused by the test"_s;
        QTest::newRow("sleep refused") << Operation(&LinuxSystemControl::suspend) << u"Suspend"_s
                                       << true << QStringList{u"orv: Sleep"_s + refusal};
        QTest::newRow("lock refused")
            << Operation(&LinuxSystemControl::lockScreen) << u"LockSession"_s << true
            << QStringList{u"orv: Lock Screen"_s + refusal};
        QTest::newRow("sleep accepted")
            << Operation(&LinuxSystemControl::suspend) << u"Suspend"_s << false << QStringList();
    }
    void refusedLogindCalls_logOneLineNamingTheCommand() {
        QFETCH(Operation, operation);
        QFETCH(QString, member);
        QFETCH(bool, refused);
        QFETCH(QStringList, logLines);
        const QString path = u"/org/freedesktop/login1"_s;
        RecordingObject& logind = serve(u"org.freedesktop.login1"_s, path);
        if (refused)
            logind.failing.insert(path + u' ' + member);
        Orv::Testing::LogCapture capture;
        // Calls the method that the row's member pointer names on the current control.
        QCoro::waitFor(((*m_control).*operation)());
        // One entry also when refused: the call is not tried again.
        QCOMPARE(m_log.size(), 1);
        QCOMPARE(capture.lines(), logLines);
    }

    void lockScreen_locksOrvsOwnSession_data() {
        QTest::addColumn<QByteArray>("sessionID");
        QTest::addColumn<QString>("locked");
        QTest::newRow("in a session") << QByteArray("c2") << u"c2"_s;
        // Without a session ID the request passes the name "auto" in its place.
        QTest::newRow("outside one") << QByteArray() << u"auto"_s;
    }
    void lockScreen_locksOrvsOwnSession() {
        QFETCH(QByteArray, sessionID);
        QFETCH(QString, locked);
        serve(u"org.freedesktop.login1"_s, u"/org/freedesktop/login1"_s);
        // The variable has to be in place before the call. It is restored at the end of the row,
        // also when a QCOMPARE returns early.
        ScopedEnvironment session("XDG_SESSION_ID", sessionID);
        QCoro::waitFor(m_control->lockScreen());
        QCOMPARE(m_log,
                 QStringList{u"/org/freedesktop/login1 "
                             u"org.freedesktop.login1.Manager.LockSession(%1)"_s.arg(locked)});
    }

    // The order of preference is GNOME, Xfce, KDE. The rows pair what is on the bus with the calls
    // expected in m_log, where a manager that is not running leaves no entry and one that refuses
    // leaves its call.
    void endSession_asksTheFirstSessionManagerThatAccepts_data() {
        QTest::addColumn<Operation>("operation");
        // "gnome", "xfce", "kde"; a trailing "!" refuses the request.
        QTest::addColumn<QStringList>("managers");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("logLines");
        const Operation logOut = &LinuxSystemControl::logOut;
        const Operation restart = &LinuxSystemControl::restart;
        const Operation shutDown = &LinuxSystemControl::shutDown;
        // With all three running, the single expected call shows that the first one takes the
        // request and the others hear nothing of it.
        const QStringList all{u"gnome"_s, u"xfce"_s, u"kde"_s};
        QTest::newRow("GNOME log out")
            << logOut << all << QStringList{gnomePath + u" org.gnome.SessionManager.Logout(0)"_s}
            << QStringList();
        QTest::newRow("GNOME restart")
            << restart << all << QStringList{gnomePath + u" org.gnome.SessionManager.Reboot()"_s}
            << QStringList();
        QTest::newRow("GNOME shut down")
            << shutDown << all << QStringList{gnomePath + u" org.gnome.SessionManager.Shutdown()"_s}
            << QStringList();
        const QStringList xfceAndKde{u"xfce"_s, u"kde"_s};
        QTest::newRow("Xfce log out")
            << logOut << xfceAndKde
            << QStringList{xfcePath + u" org.xfce.Session.Manager.Logout(true, true)"_s}
            << QStringList();
        QTest::newRow("Xfce restart")
            << restart << xfceAndKde
            << QStringList{xfcePath + u" org.xfce.Session.Manager.Restart(true)"_s}
            << QStringList();
        QTest::newRow("Xfce shut down")
            << shutDown << xfceAndKde
            << QStringList{xfcePath + u" org.xfce.Session.Manager.Shutdown(true)"_s}
            << QStringList();
        QTest::newRow("KDE log out")
            << logOut << QStringList{u"kde"_s}
            << QStringList{kdePath + u" org.kde.LogoutPrompt.promptLogout()"_s} << QStringList();
        QTest::newRow("KDE restart")
            << restart << QStringList{u"kde"_s}
            << QStringList{kdePath + u" org.kde.LogoutPrompt.promptReboot()"_s} << QStringList();
        QTest::newRow("KDE shut down")
            << shutDown << QStringList{u"kde"_s}
            << QStringList{kdePath + u" org.kde.LogoutPrompt.promptShutDown()"_s} << QStringList();
        // The refusal by itself is not logged, because KDE then accepts. Xfce is not on the bus
        // here, so it is passed over without a trace.
        QTest::newRow("GNOME refuses, the next is asked")
            << restart << QStringList{u"gnome!"_s, u"kde"_s}
            << QStringList{gnomePath + u" org.gnome.SessionManager.Reboot()"_s,
                           kdePath + u" org.kde.LogoutPrompt.promptReboot()"_s}
            << QStringList();
        QTest::newRow("none: log out")
            << logOut << QStringList() << QStringList()
            << QStringList{u"orv: no session manager answered the request to log out"_s};
        QTest::newRow("none: restart")
            << restart << QStringList() << QStringList()
            << QStringList{u"orv: no session manager answered the request to restart"_s};
        // Three refusals still give one line, the same wording as when no manager is there at all.
        QTest::newRow("all refuse: shut down")
            << shutDown << QStringList{u"gnome!"_s, u"xfce!"_s, u"kde!"_s}
            << QStringList{gnomePath + u" org.gnome.SessionManager.Shutdown()"_s,
                           xfcePath + u" org.xfce.Session.Manager.Shutdown(true)"_s,
                           kdePath + u" org.kde.LogoutPrompt.promptShutDown()"_s}
            << QStringList{u"orv: no session manager answered the request to shut down"_s};
    }
    void endSession_asksTheFirstSessionManagerThatAccepts() {
        QFETCH(Operation, operation);
        QFETCH(QStringList, managers);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, logLines);
        const QHash<QString, std::pair<QString, QString>> services = {
            {u"gnome"_s, {u"org.gnome.SessionManager"_s, gnomePath}},
            {u"xfce"_s, {u"org.xfce.SessionManager"_s, xfcePath}},
            {u"kde"_s, {u"org.kde.LogoutPrompt"_s, kdePath}},
        };
        // Taken by value because the marker is cut off: "gnome!" sets `refuses` and becomes
        // "gnome", the key into `services`. A name missing from that table would give an empty
        // service and path, which serve() cannot register.
        for (QString manager : managers) {
            const bool refuses = manager.endsWith(u'!');
            manager.remove(u'!');
            RecordingObject& object = serve(services[manager].first, services[manager].second);
            if (refuses) {
                // Covers the members of all three managers, so the loop need not know which one
                // the operation calls. Entries that a manager does not have simply do not match.
                for (const char* member : {"Logout", "Reboot", "Shutdown", "Restart",
                                           "promptLogout", "promptReboot", "promptShutDown"})
                    object.failing.insert(services[manager].second + u' ' +
                                          QString::fromLatin1(member));
            }
        }
        Orv::Testing::LogCapture capture;
        QCoro::waitFor(((*m_control).*operation)());
        QCOMPARE(m_log, calls);
        QCOMPARE(capture.lines(), logLines);
    }

    void ejectAllDisks_unmountsThenEjectsEachRemovableDrive() {
        RecordingObject& udisks = serve(u"org.freedesktop.UDisks2"_s, udisksPath);
        // QMap sorts by object path, so the letters A to F in the drive names fix the order in
        // which the drives are sent. The expected log further down relies on that order.
        ManagedObjects objects;
        // Removable and Ejectable are set apart because either of them is enough for a drive to be
        // handled: B_stick has just the first, D_dvd just the second.
        const auto addDrive = [&](const QString& name, bool removable, bool ejectable) {
            objects[QDBusObjectPath(drive(name))][u"org.freedesktop.UDisks2.Drive"_s] =
                QVariantMap{{u"Removable"_s, removable}, {u"Ejectable"_s, ejectable}};
        };
        // A block device of `driveName`; with a file system when `mountPoints` is set.
        const auto addBlock = [&](const QString& name, const QString& driveName,
                                  std::optional<QByteArrayList> mountPoints,
                                  bool hintIgnore = false) {
            // Creates the object's entry when it is new. The three forms of `mountPoints` give
            // three cases: none means no Filesystem interface, an empty list a file system that is
            // not mounted, and a filled list a mounted one.
            Properties& interfaces = objects[QDBusObjectPath(block(name))];
            interfaces[u"org.freedesktop.UDisks2.Block"_s] =
                QVariantMap{{u"Drive"_s, QVariant::fromValue(QDBusObjectPath(drive(driveName)))},
                            {u"HintIgnore"_s, hintIgnore}};
            if (mountPoints) {
                interfaces[u"org.freedesktop.UDisks2.Filesystem"_s] =
                    QVariantMap{{u"MountPoints"_s, QVariant::fromValue(*mountPoints)}};
            }
        };
        // UDisks2 ends each mount point with a zero byte, and the literal keeps the written \0 as
        // part of its data.
        const QByteArrayList mounted{QByteArrayLiteral("/media/user/disk\0")};
        // Mounted, but neither removable nor ejectable, so no call may mention it.
        addDrive(u"A_internal"_s, false, false);
        addBlock(u"sda1"_s, u"A_internal"_s, mounted);
        // Ejecting it fails: the next drive is still tried.
        addDrive(u"B_stick"_s, true, false);
        // Two mounted partitions give two Unmount calls before the Eject. The unmounted sdb3 and
        // the bare sdb4 give none.
        addBlock(u"sdb1"_s, u"B_stick"_s, mounted);
        addBlock(u"sdb2"_s, u"B_stick"_s, mounted);
        addBlock(u"sdb3"_s, u"B_stick"_s, QByteArrayList());
        addBlock(u"sdb4"_s, u"B_stick"_s, std::nullopt);
        udisks.failing.insert(drive(u"B_stick"_s) + u" Eject"_s);
        // Its first file system stays busy: the drive is left as it is.
        addDrive(u"C_busy"_s, true, false);
        // The refused Unmount of sdc1 ends the work on this drive: neither sdc2 nor the drive
        // itself appears in the expected log.
        addBlock(u"sdc1"_s, u"C_busy"_s, mounted);
        addBlock(u"sdc2"_s, u"C_busy"_s, mounted);
        udisks.failing.insert(block(u"sdc1"_s) + u" Unmount"_s);
        addDrive(u"D_dvd"_s, false, true);
        addBlock(u"sr0"_s, u"D_dvd"_s, mounted);
        // The desktop hides this one.
        addDrive(u"E_recovery"_s, true, false);
        addBlock(u"sde1"_s, u"E_recovery"_s, mounted, true);
        // Nothing mounted.
        addDrive(u"F_reader"_s, true, true);
        // Both flags are set, yet without a mounted file system the drive is not ejected either.
        addBlock(u"sdf1"_s, u"F_reader"_s, QByteArrayList());
        // Gives the object tree for GetManagedObjects and leaves Unmount and Eject to the default
        // reply. It refers to the local `objects`, so no call may reach this fake after the test
        // function ends.
        udisks.answer = [&](const QDBusMessage& message) -> std::optional<QDBusMessage> {
            if (message.member() != u"GetManagedObjects")
                return std::nullopt;
            return message.createReply(QVariant::fromValue(objects));
        };

        Orv::Testing::LogCapture capture;
        QCoro::waitFor(m_control->ejectAllDisks());

        // The refused eject and the busy file system say so, one line each.
        QCOMPARE(capture.lines(),
                 QStringList(2, u"orv: Eject All Disks failed: "
                                u"org.freedesktop.DBus.Error.Failed: refused by the test"_s));
        const QString unmount = u" org.freedesktop.UDisks2.Filesystem.Unmount({})"_s;
        const QString eject = u" org.freedesktop.UDisks2.Drive.Eject({})"_s;
        // The exact list also proves what is absent: A_internal, E_recovery and F_reader get no
        // call, and after the failures of B_stick and C_busy the work goes on to D_dvd.
        QCOMPARE(m_log,
                 (QStringList{
                     udisksPath + u" org.freedesktop.DBus.ObjectManager.GetManagedObjects()"_s,
                     block(u"sdb1"_s) + unmount,
                     block(u"sdb2"_s) + unmount,
                     drive(u"B_stick"_s) + eject,
                     block(u"sdc1"_s) + unmount,
                     block(u"sr0"_s) + unmount,
                     drive(u"D_dvd"_s) + eject,
                 }));
    }

    void ejectAllDisks_withoutUDisksOnlySaysSo() {
        // Nothing is served here, so the bus itself answers with ServiceUnknown. The text after
        // the error name comes from the bus, which is why just the beginning is compared.
        Orv::Testing::LogCapture capture;
        QCoro::waitFor(m_control->ejectAllDisks());
        QVERIFY(m_log.isEmpty());
        QCOMPARE(capture.lines().size(), 1);
        QVERIFY2(capture.lines().first().startsWith(
                     u"orv: Eject All Disks failed: org.freedesktop.DBus.Error.ServiceUnknown: "_s),
                 qPrintable(capture.lines().first()));
    }

    // The portal's scheme when it publishes one, else the setting itself;
    // either way the preference then holds what was written.
    void toggleDarkMode_writesTheOppositeOfTheCurrentScheme_data() {
        QTest::addColumn<OptionalScheme>("published");
        // The setting as gsettings reads it; none when it cannot be read.
        QTest::addColumn<QString>("setting");
        // Values carry the quotes that gsettings prints and takes. Dark turns into 'default', not
        // into 'prefer-light', and whatever is not dark turns into 'prefer-dark'.
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("readsTheSetting");
        QTest::newRow("portal: dark")
            << OptionalScheme(ColorScheme::Dark) << QString() << u"'default'"_s << false;
        QTest::newRow("portal: light")
            << OptionalScheme(ColorScheme::Light) << QString() << u"'prefer-dark'"_s << false;
        QTest::newRow("no portal: the setting is dark")
            << OptionalScheme() << u"'prefer-dark'"_s << u"'default'"_s << true;
        QTest::newRow("no portal: the setting is the default")
            << OptionalScheme() << u"'default'"_s << u"'prefer-dark'"_s << true;
        QTest::newRow("no portal: the setting is light")
            << OptionalScheme() << u"'prefer-light'"_s << u"'prefer-dark'"_s << true;
        // A setting that cannot be read counts as not dark, so the toggle still writes.
        QTest::newRow("no portal, no setting")
            << OptionalScheme() << QString() << u"'prefer-dark'"_s << true;
    }
    void toggleDarkMode_writesTheOppositeOfTheCurrentScheme() {
        QFETCH(OptionalScheme, published);
        QFETCH(QString, setting);
        QFETCH(QString, written);
        QFETCH(bool, readsTheSetting);
        FakeGSettings gsettings;
        // Schema and key joined by a space, as on the gsettings command line. The same text names
        // the file in which the fake keeps the value.
        const QString key = u"org.gnome.desktop.interface color-scheme"_s;
        // A null string leaves the key without a file, which the fake treats as unreadable.
        if (!setting.isNull())
            gsettings.setValue(key, setting);
        m_colorScheme.setPreferredColorScheme(published);
        QCoro::waitFor(m_control->toggleDarkMode());
        // When the portal publishes a scheme, the one expected call is the "set"; otherwise a
        // "get" of the same key comes before it.
        QStringList calls{u"set "_s + key + u' ' + written};
        if (readsTheSetting)
            calls.prepend(u"get "_s + key);
        QCOMPARE(gsettings.calls(), calls);
        // Writing 'default' leaves no preference, not a light one.
        QCOMPARE(m_colorScheme.preferredColorScheme(), written == u"'prefer-dark'"_s
                                                           ? OptionalScheme(ColorScheme::Dark)
                                                           : OptionalScheme());

        // And back again: the toggle goes both ways.
        QCoro::waitFor(m_control->toggleDarkMode());
        // Just the last call is compared, because a "get" may come before it: once 'default' is
        // written the preference is empty, and the setting has to be read again.
        QCOMPARE(gsettings.calls().last(),
                 u"set "_s + key + u' ' +
                     (written == u"'default'"_s ? u"'prefer-dark'"_s : u"'default'"_s));
    }

    // GNOME's lock binding as gsettings prints it, named as the keys the
    // user presses; none where the desktop has no such setting.
    void lockScreenShortcut_namesTheDesktopsOwnKeys_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<OptionalText>("keys");
        QTest::newRow("a list (GNOME 42 on)") << u"['<Super>l']"_s << OptionalText(u"Super+L"_s);
        // The first binding is used and later ones are ignored.
        QTest::newRow("the first of two")
            << u"['<Control><Alt>l', '<Super>Escape']"_s << OptionalText(u"Ctrl+Alt+L"_s);
        // <Primary> is another name for Control here, so it too is shown as Ctrl. The older
        // setting is a single string without the list brackets.
        QTest::newRow("a string (older GNOME)")
            << u"'<Primary><Alt>l'"_s << OptionalText(u"Ctrl+Alt+L"_s);
        QTest::newRow("modifiers in the desktop's order")
            << u"['<Super><Shift><Alt><Control>Delete']"_s
            << OptionalText(u"Ctrl+Alt+Shift+Super+Delete"_s);
        // This is how gsettings prints an empty list of strings; the type prefix must not be taken
        // for a binding.
        QTest::newRow("no binding") << u"@as []"_s << OptionalText();
        QTest::newRow("an empty string") << u"''"_s << OptionalText();
        // Gives no answer at all rather than a name that leaves out a key the user has to press.
        QTest::newRow("an unknown modifier") << u"['<Hyper>l']"_s << OptionalText();
        QTest::newRow("no such setting") << QString() << OptionalText();
    }
    void lockScreenShortcut_namesTheDesktopsOwnKeys() {
        QFETCH(QString, setting);
        QFETCH(OptionalText, keys);
        FakeGSettings gsettings;
        const QString key = u"org.gnome.settings-daemon.plugins.media-keys screensaver"_s;
        if (!setting.isNull())
            gsettings.setValue(key, setting);
        QCOMPARE(QCoro::waitFor(m_control->lockScreenShortcut()), keys);
        // Exactly one read and no write: asking for the name must not change the setting.
        QCOMPARE(gsettings.calls(), QStringList{u"get "_s + key});
    }

    void lockScreenShortcut_withoutGSettingsIsNone() {
        QTemporaryDir emptyFolder;
        // PATH becomes an empty folder, so neither the fake nor an installed gsettings can be
        // started.
        ScopedEnvironment path("PATH", QFile::encodeName(emptyFolder.path()));
        QCOMPARE(QCoro::waitFor(m_control->lockScreenShortcut()), OptionalText());
    }

    void toggleHiddenFiles_flipsBothFileChoosers_data() {
        // A value of none: the setting cannot be read (its schema is missing).
        QTest::addColumn<QString>("gtk3");
        QTest::addColumn<QString>("gtk4");
        QTest::addColumn<QString>("written");
        // "true" is written just when neither side reads as "true"; a setting that cannot be read
        // counts as hidden. One side showing is enough to hide both, so settings that differ are
        // brought back in step: "false" and "true" both become "false".
        QTest::newRow("neither readable") << QString() << QString() << u"true"_s;
        QTest::newRow("both hidden") << u"false"_s << u"false"_s << u"true"_s;
        QTest::newRow("both shown") << u"true"_s << u"true"_s << u"false"_s;
        QTest::newRow("GTK 3 shows, GTK 4 missing") << u"true"_s << QString() << u"false"_s;
        QTest::newRow("GTK 4 shows, GTK 3 missing") << QString() << u"true"_s << u"false"_s;
        QTest::newRow("only GTK 4 shows") << u"false"_s << u"true"_s << u"false"_s;
    }
    void toggleHiddenFiles_flipsBothFileChoosers() {
        QFETCH(QString, gtk3);
        QFETCH(QString, gtk4);
        QFETCH(QString, written);
        FakeGSettings gsettings;
        const QString gtk3Key = u"org.gtk.Settings.FileChooser show-hidden"_s;
        const QString gtk4Key = u"org.gtk.gtk4.Settings.FileChooser show-hidden"_s;
        if (!gtk3.isNull())
            gsettings.setValue(gtk3Key, gtk3);
        if (!gtk4.isNull())
            gsettings.setValue(gtk4Key, gtk4);

        QCoro::waitFor(m_control->toggleHiddenFiles());

        // Both reads come before the first write, since the new value depends on both old ones.
        // Both keys are written even when one of them could not be read.
        QCOMPARE(gsettings.calls(), (QStringList{u"get "_s + gtk3Key, u"get "_s + gtk4Key,
                                                 u"set "_s + gtk3Key + u' ' + written,
                                                 u"set "_s + gtk4Key + u' ' + written}));
        QCOMPARE(gsettings.value(gtk3Key), written);
        QCOMPARE(gsettings.value(gtk4Key), written);
    }

    void toggles_withoutGSettingsDoNothing() {
        QTemporaryDir emptyFolder;
        ScopedEnvironment path("PATH", QFile::encodeName(emptyFolder.path()));
        Orv::Testing::LogCapture capture;
        QCoro::waitFor(m_control->toggleHiddenFiles());
        QCoro::waitFor(m_control->toggleDarkMode());
        // A missing gsettings is passed over in silence, unlike a failed D-Bus call, which logs a
        // line.
        QVERIFY(capture.lines().isEmpty());
        // The preference must not claim a scheme that could not be written.
        QVERIFY(!m_colorScheme.preferredColorScheme());
    }

    void quitAll_asksEveryOtherRegularApplication() {
        const qint64 orv = QCoreApplication::applicationPid();
        // Each entry is a process ID and whether the application is a regular one. Orv's own entry
        // is regular too, so it can be left out only by its ID, and 4001 is left out by its flag.
        // That leaves 4000 and 4002, in their old order.
        m_applications.running = {{4000, true}, {orv, true}, {4001, false}, {4002, true}};
        QCoro::waitFor(m_control->quitAllApplications());
        QCOMPARE(m_applications.quitRequests,
                 (QList<QuittableApplications::Application>{{4000, true}, {4002, true}}));
    }

    void emptyTrash_letsTheFileManagerAskFirst() {
        serve(u"org.gnome.Nautilus"_s, u"/org/gnome/Nautilus/FileOperations2"_s);
        // Real items, so that a deletion by Orv itself would show. The fake file manager just
        // records the call, hence both files must still be there at the end.
        const QString trash = trashWithItems(2);
        QList<qsizetype> asked;
        m_control->setEmptyTrashConfirmation(answering(true, asked));
        QCoro::waitFor(m_control->emptyTrash());
        QCOMPARE(m_log, QStringList{u"/org/gnome/Nautilus/FileOperations2 "
                                    u"org.gnome.Nautilus.FileOperations2.EmptyTrash(true, {})"_s});
        // The question is left to the file manager; asking here as well would put it to the user
        // twice.
        QVERIFY(asked.isEmpty());
        QCOMPARE(QDir(trash + u"/files"_s).entryList(QDir::Files).size(), 2);
    }

    // Without a file manager Orv asks itself, and nothing goes without a
    // yes; an empty trash asks nothing.
    void emptyTrash_withoutAFileManagerAsksTheUserFirst_data() {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("hasConfirmation");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QList<qsizetype>>("asked");
        QTest::addColumn<int>("left");
        QTest::newRow("yes") << 3 << true << true << QList<qsizetype>{3} << 0;
        QTest::newRow("cancel") << 3 << true << false << QList<qsizetype>{3} << 3;
        QTest::newRow("nothing to ask about") << 0 << true << true << QList<qsizetype>() << 0;
        // With no confirmation set, nothing is deleted. The `yes` column has no effect in this
        // row.
        QTest::newRow("no one to ask") << 2 << false << true << QList<qsizetype>() << 2;
    }
    void emptyTrash_withoutAFileManagerAsksTheUserFirst() {
        QFETCH(int, items);
        QFETCH(bool, hasConfirmation);
        QFETCH(bool, yes);
        QFETCH(QList<qsizetype>, asked);
        QFETCH(int, left);
        const QString trash = trashWithItems(items);
        QList<qsizetype> questions;
        // init() makes a new control for each row, so skipping this leaves it without a
        // confirmation.
        if (hasConfirmation)
            m_control->setEmptyTrashConfirmation(answering(yes, questions));
        Orv::Testing::LogCapture capture;
        QCoro::waitFor(m_control->emptyTrash());
        QCOMPARE(questions, asked);
        QCOMPARE(QDir(trash + u"/files"_s).entryList(QDir::Files).size(), left);
        // Files and their records must go or stay together: three and three after a cancel, none
        // and none after a yes.
        QCOMPARE(QDir(trash + u"/info"_s).entryList(QDir::Files).size(), left);
        // Neither a cancelled request nor a missing confirmation is reported as a failure.
        QVERIFY(capture.lines().isEmpty());
    }

    void emptyTrash_aFileManagerThatFailsIsNotAskedAround() {
        RecordingObject& nautilus =
            serve(u"org.gnome.Nautilus"_s, u"/org/gnome/Nautilus/FileOperations2"_s);
        // The service is there but answers with an error, which differs from there being no file
        // manager: Orv must not fall back to its own question and deletion, because the file
        // manager may have been stopped for a reason of its own.
        nautilus.failing.insert(u"/org/gnome/Nautilus/FileOperations2 EmptyTrash"_s);
        const QString trash = trashWithItems(1);
        QList<qsizetype> asked;
        m_control->setEmptyTrashConfirmation(answering(true, asked));
        Orv::Testing::LogCapture capture;
        QCoro::waitFor(m_control->emptyTrash());
        QVERIFY(asked.isEmpty());
        QCOMPARE(QDir(trash + u"/files"_s).entryList(QDir::Files).size(), 1);
        QCOMPARE(capture.lines(),
                 QStringList{u"orv: Empty Trash failed: "
                             u"org.freedesktop.DBus.Error.Failed: refused by the test"_s});
    }

    void emptyTrash_deletesTheTrashedLinkButNotItsTarget() {
        const QString trash = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(u"Trash"_s);
        const QString outside = QDir(qEnvironmentVariable("HOME")).filePath(u"notes.txt"_s);
        // The trash folder is not renewed by init(), so what an earlier test left is removed
        // first.
        QDir(trash).removeRecursively();
        QVERIFY(QDir().mkpath(trash + u"/files"_s));
        QVERIFY(QDir().mkpath(trash + u"/info"_s));
        writeLine(outside, u"still here"_s);
        // The trashed item is a link to a file outside the trash. Following it while deleting
        // would destroy the user's file.
        QVERIFY(QFile::link(outside, trash + u"/files/notes.txt"_s));
        writeLine(trash + u"/info/notes.txt.trashinfo"_s, u"[Trash Info]"_s);
        QList<qsizetype> asked;
        m_control->setEmptyTrashConfirmation(answering(true, asked));

        QCoro::waitFor(m_control->emptyTrash());
        // The link counts as one item, like a plain file.
        QCOMPARE(asked, QList<qsizetype>{1});

        // QDir lists a dangling link only with the System filter. Without it, a link left behind
        // after its target was deleted would pass as an empty folder.
        QVERIFY(
            QDir(trash + u"/files"_s)
                .isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot));
        QVERIFY(QDir(trash + u"/info"_s).isEmpty());
        QCOMPARE(readLines(outside), QStringList{u"still here"_s});
        // init() does not renew the home folder, so the file is taken away here.
        QFile::remove(outside);
    }

private:
    // A confirmation that answers `yes` and notes each item count asked about.
    static LinuxSystemControl::EmptyTrashConfirmation answering(bool yes, QList<qsizetype>& asked) {
        // A coroutine lambda reaches its captures through the closure, which must live until the
        // body is done. This one does not suspend and QCoro tasks start at once, so it finishes
        // within the call. The list is captured by reference and must outlive the control's use of
        // it.
        return [yes, &asked](qsizetype items) -> QCoro::Task<bool> {
            asked.append(items);
            co_return yes;
        };
    }

    // The home trash holding `items` trashed files, each with its record.
    static QString trashWithItems(int items) {
        const QString trash = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(u"Trash"_s);
        // Starting from nothing keeps the item count exact, whatever the previous row left behind.
        QDir(trash).removeRecursively();
        // QVERIFY contains a plain return, which does not compile in a function that returns a
        // value; the lambda gives it a void function to leave. After a failure the code below
        // still runs.
        [&] {
            QVERIFY(QDir().mkpath(trash + u"/files"_s));
            QVERIFY(QDir().mkpath(trash + u"/info"_s));
        }();
        for (int index = 0; index < items; ++index) {
            // Two items give file0.txt and file1.txt, with file0.txt.trashinfo and
            // file1.txt.trashinfo as their records.
            const QString name = u"file%1.txt"_s.arg(index);
            writeLine(trash + u"/files/"_s + name, u"trashed"_s);
            writeLine(trash + u"/info/"_s + name + u".trashinfo"_s, u"[Trash Info]"_s);
        }
        return trash;
    }

    // The fake gsettings of tests/fixtures, alone on PATH, keeping its keys in
    // a folder of its own.
    class FakeGSettings {
    public:
        FakeGSettings()
            : m_path("PATH", QFile::encodeName(qEnvironmentVariable("ORV_SOURCE_DIR") +
                                               u"/tests/fixtures"_s))
            , m_folder("ORV_TEST_GSETTINGS_DIR", QFile::encodeName(m_keys.path())) {}

        // The fake notes its calls in a file next to the keys. Key names contain a space, so none
        // of them can clash with the name "calls".
        QStringList calls() const { return readLines(m_keys.filePath(u"calls"_s)); }
        void setValue(const QString& key, const QString& value) {
            writeLine(m_keys.filePath(key), value);
        }
        // An empty string when the key has no file.
        QString value(const QString& key) const { return readLines(m_keys.filePath(key)).value(0); }

    private:
        // Declared first because m_folder is initialised from its path. Destruction runs the other
        // way: the variables are restored, then the folder is deleted.
        QTemporaryDir m_keys;
        ScopedEnvironment m_path;
        ScopedEnvironment m_folder;
    };

    // Puts a recording object at `path` and below it and claims the service name on the private
    // bus. The reference stays valid until cleanup(), also when more services are added, because
    // the vector holds pointers and the objects themselves do not move.
    RecordingObject& serve(const QString& service, const QString& path) {
        auto object = std::make_unique<RecordingObject>(m_log);
        [&] {
            // The object is registered before the name, so a caller that finds the service also
            // finds the object.
            QVERIFY(m_services.registerVirtualObject(path, object.get(), QDBusConnection::SubPath));
            QVERIFY(m_services.registerService(service));
        }();
        m_objects.push_back(std::move(object));
        return *m_objects.back();
    }

    std::unique_ptr<Orv::Testing::PrivateSessionBus> m_bus;
    // QDBusConnection has no default constructor. This one is not connected; init() replaces it
    // before any test calls serve().
    QDBusConnection m_services{u"unset"_s};
    // Shared by all fakes of a test, so it also shows the order of calls across services. It is
    // declared before m_objects, whose elements refer to it.
    QStringList m_log;
    std::vector<std::unique_ptr<RecordingObject>> m_objects;
    Orv::FakeColorSchemePreference m_colorScheme;
    Orv::FakeQuittableApplications m_applications;
    // Declared last and so destroyed first, while the scheme and application fakes it works with
    // still exist.
    std::unique_ptr<LinuxSystemControl> m_control;
};

ORV_TEST_MAIN(LinuxSystemControlTest)
#include "tst_LinuxSystemControl.moc"
