// SPDX-License-Identifier: GPL-3.0-or-later
// The Wi-Fi read from a fake NetworkManager on a private bus, and the choice
// of the desktop's Wi-Fi settings program.

#include "OrvTest.h"
#include "Platform/linux/NetworkManagerWifi.h"
#include "Platform/linux/WifiSettingsProgram.h"
#include "PrivateSessionBus.h"
#include "Utilities/Network/NetworkProvider.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSignalSpy>

using namespace Orv;

// Drives NetworkManagerWifi against a fake service on a private D-Bus, and checks
// wifiSettingsProgram() against tables of desktops and installed programs. A Wi-Fi test typically
// sets the fake's fields, publishes it, then builds the client on a connection of its own. The
// client's calls arrive in handleMessage(), which answers from those fields, while announce()
// sends the signals that tell the client of a change. Answers cross the bus asynchronously, so the
// tests wait with the QTRY macros. Fields have to be changed before the announcement, since a read
// that follows it is answered from them.
Q_DECLARE_METATYPE(Orv::Wifi::State)
using OptionalInvocation = std::optional<ProgramInvocation>;
Q_DECLARE_METATYPE(OptionalInvocation)

namespace {

const QString managerPath = u"/org/freedesktop/NetworkManager"_qs;
const QString managerInterface = u"org.freedesktop.NetworkManager"_qs;
const QString wifiDevice = u"/org/freedesktop/NetworkManager/Devices/2"_qs;
const QString homeAccessPoint = u"/org/freedesktop/NetworkManager/AccessPoint/7"_qs;

// NetworkManager's objects below /org/freedesktop, answering the calls the
// Wi-Fi makes: Get and Set of properties, and GetDevices. It can refuse
// writes as polkit would, and keep every call waiting.
class FakeNetworkManager : public QDBusVirtualObject {
public:
    struct Device {
        QString path;
        uint type = 0; // 1 ethernet, 2 Wi-Fi
        QString activeAccessPoint = u"/"_qs;
    };

    bool wirelessEnabled = true;
    // Stands for "WirelessEnabled" when valid: a value of another type.
    QVariant wirelessEnabledValue;
    // The reads answered with an error, as under a flood of calls: property
    // names and "GetDevices".
    QStringList failing;
    // How many reads of "WirelessEnabled" were answered, and how many reads
    // failed.
    int radioReads = 0;
    // Counts only the reads refused because their name is in `failing`; the error for an unknown
    // property is not counted.
    int failedReads = 0;
    QList<Device> devices;
    QHash<QString, QByteArray> ssids; // by access-point path
    bool refuseWrites = false;
    // While false, handleMessage() queues calls instead of replying, so a caller sees a service
    // that is present but silent.
    bool answers = true;
    // The accepted values of the switch in order of arrival; a refused write leaves no entry.
    QList<bool> writes;

    explicit FakeNetworkManager(QDBusConnection bus)
        : m_bus(std::move(bus)) {}

    bool publish() {
        // The objects are registered before the name is claimed, and && stops at the first
        // failure. A client that sees the name appear can therefore call at once and find the
        // objects there. SubPath sends the calls for every path below /org/freedesktop to this one
        // handler, which tells the objects apart by message.path().
        return m_bus.registerVirtualObject(u"/org/freedesktop"_qs, this,
                                           QDBusConnection::SubPath) &&
               m_bus.registerService(u"org.freedesktop.NetworkManager"_qs);
    }

    // Announces a change the way NetworkManager does.
    void announce(const QString& path, const QString& interface, const QVariantMap& changed) {
        QDBusMessage signal = QDBusMessage::createSignal(
            path, u"org.freedesktop.DBus.Properties"_qs, u"PropertiesChanged"_qs);
        // PropertiesChanged carries the interface, the changed values and the names of properties
        // invalidated without a value, here none. The fake's own fields are not touched: a test
        // that announces a change sets them itself.
        signal << interface << changed << QStringList();
        m_bus.send(signal);
    }

    QString introspect(const QString&) const override { return {}; }

    // Answers the calls held while `answers` was false, and every call from now on.
    void answerHeldCalls() {
        // This has to come first, or handleMessage() would put each message straight back on the
        // list. std::exchange empties m_held and hands the loop a list of its own, so the calls
        // are answered once, in the order they came.
        answers = true;
        for (const QDBusMessage& message : std::exchange(m_held, {}))
            handleMessage(message, m_bus);
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (!answers) {
            // Returning true tells Qt that the call is dealt with. With false, Qt would send an
            // error reply itself and the caller would not be kept waiting.
            m_held.append(message);
            return true;
        }
        const QList<QVariant> arguments = message.arguments();
        // Get takes an interface and a property name, so its second argument names what is read:
        // Get(…, "DeviceType") becomes "DeviceType". Any other call goes by its method name, which
        // lets `failing` hold "GetDevices" beside property names and keeps a Set of
        // "WirelessEnabled" out of radioReads.
        const QString read = message.member() == u"Get" && arguments.size() == 2
                                 ? arguments[1].toString()
                                 : message.member();
        if (read == u"WirelessEnabled")
            ++radioReads;
        // The increment runs only when the name is listed, and its result is then above zero, so
        // it counts without changing the condition. A failing read of "WirelessEnabled" has
        // already been counted in radioReads as well.
        if (failing.contains(read) && ++failedReads)
            return connection.send(message.createErrorReply(
                u"org.freedesktop.DBus.Error.NoReply"_qs, u"Did not receive a reply"_qs));
        if (message.member() == u"GetDevices" && message.path() == managerPath) {
            QList<QDBusObjectPath> paths;
            for (const Device& device : std::as_const(devices))
                paths.append(QDBusObjectPath(device.path));
            return connection.send(message.createReply(QVariant::fromValue(paths)));
        }
        if (message.member() == u"Get" && arguments.size() == 2) {
            // The lookup goes by object path and property name alone; the interface in the first
            // argument is not compared.
            const auto value = property(message.path(), arguments[1].toString());
            if (!value)
                return connection.send(message.createErrorReply(
                    u"org.freedesktop.DBus.Error.InvalidArgs"_qs, u"No such property"_qs));
            // The reply to Get is declared as a D-Bus variant. Without the QDBusVariant wrapper
            // the bare value would be sent, for example a boolean, and the reply would have the
            // wrong signature.
            return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(*value))));
        }
        if (message.member() == u"Set" && arguments.size() == 3 && message.path() == managerPath &&
            arguments[1].toString() == u"WirelessEnabled") {
            if (refuseWrites)
                return connection.send(message.createErrorReply(
                    u"org.freedesktop.NetworkManager.PermissionDenied"_qs, u"Not authorized"_qs));
            // Set passes its value inside a variant, which is unwrapped here. The field changes
            // before the reply and the signal go out, so a read prompted by either finds the new
            // value. Both use the same bus connection object's service, and the reply is sent
            // first.
            wirelessEnabled = arguments[2].value<QDBusVariant>().variant().toBool();
            writes.append(wirelessEnabled);
            connection.send(message.createReply());
            announce(managerPath, managerInterface, {{u"WirelessEnabled"_qs, wirelessEnabled}});
            return true;
        }
        // For a call not handled above, false makes Qt answer with an error, so the caller is not
        // left waiting for a timeout.
        return false;
    }

private:
    // An empty optional means that the object has no such property, which handleMessage() turns
    // into an InvalidArgs error. The C++ type stored in the QVariant decides the type on the bus:
    // an unsigned number for DeviceType, an object path for ActiveAccessPoint, a byte array for
    // Ssid.
    std::optional<QVariant> property(const QString& path, const QString& name) const {
        if (path == managerPath && name == u"WirelessEnabled")
            return wirelessEnabledValue.isValid() ? wirelessEnabledValue
                                                  : QVariant(wirelessEnabled);
        for (const Device& device : devices) {
            if (device.path == path && name == u"DeviceType")
                return QVariant(device.type);
            if (device.path == path && name == u"ActiveAccessPoint")
                return QVariant::fromValue(QDBusObjectPath(device.activeAccessPoint));
        }
        // Asking contains() first keeps an access point with an empty SSID, answered with no
        // bytes, apart from an unknown one, answered with an error.
        if (ssids.contains(path) && name == u"Ssid")
            return QVariant(ssids.value(path));
        return std::nullopt;
    }

    QDBusConnection m_bus;
    QList<QDBusMessage> m_held;
};

} // namespace

class NetworkManagerWifiTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and each data row, so counters, writes and held calls start afresh.
    // The fake is only prepared here, not published: each test can still alter it, or leave the
    // service absent. The Wi-Fi device is at index 1, behind an ethernet device that the client
    // has to pass over.
    void init() {
        m_bus = std::make_unique<Testing::PrivateSessionBus>();
        QVERIFY(m_bus->isValid());
        m_networkManager = std::make_unique<FakeNetworkManager>(m_bus->connect());
        m_networkManager->devices = {{u"/org/freedesktop/NetworkManager/Devices/1"_qs, 1, u"/"_qs},
                                     {wifiDevice, 2, homeAccessPoint}};
        m_networkManager->ssids.insert(homeAccessPoint, QByteArray("Home"));
    }
    void cleanup() {
        // The fake holds a connection to the private bus, so it goes before the bus does. The
        // order of the two members below gives the same sequence on destruction.
        m_networkManager.reset();
        m_bus.reset();
    }

    // In the expected states the first flag is false only without a Wi-Fi device, and the second
    // follows the radio switch. With the radio off the fake still offers an access point named
    // "Home", yet the expected state has no network name.
    void readsTheState_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QList<uint>>("deviceTypes");
        QTest::addColumn<QString>("accessPoint");
        QTest::addColumn<QByteArray>("ssid");
        QTest::addColumn<Wifi::State>("expected");
        const QList<uint> ethernetAndWifi{1, 2};
        QTest::newRow("connected") << true << ethernetAndWifi << homeAccessPoint
                                   << QByteArray("Home") << Wifi::State{true, true, u"Home"_qs};
        // Five bytes come in and four characters are expected: the last two bytes together are one
        // letter in UTF-8. Decoding byte by byte would give five.
        QTest::newRow("SSID bytes in UTF-8")
            << true << ethernetAndWifi << homeAccessPoint << QByteArray("Caf\xc3\xa9")
            << Wifi::State{true, true, u"Caf\u00e9"_qs};
        QTest::newRow("not associated")
            << true << ethernetAndWifi << u"/"_qs << QByteArray() << Wifi::State{true, true, {}};
        QTest::newRow("radio off") << false << ethernetAndWifi << homeAccessPoint
                                   << QByteArray("Home") << Wifi::State{true, false, {}};
        // An SSID has at most 32 bytes in the Wi-Fi standard. The fake sends 40, and only the
        // first 32 may reach the state.
        QTest::newRow("SSID cut to 32 bytes")
            << true << ethernetAndWifi << homeAccessPoint << QByteArray(40, 'n')
            << Wifi::State{true, true, QString(32, u'n')};
        QTest::newRow("no Wi-Fi device")
            << true << QList<uint>{1} << u"/"_qs << QByteArray() << Wifi::State{false, true, {}};
    }
    void readsTheState() {
        QFETCH(bool, enabled);
        QFETCH(QList<uint>, deviceTypes);
        QFETCH(QString, accessPoint);
        QFETCH(QByteArray, ssid);
        QFETCH(Wifi::State, expected);
        m_networkManager->wirelessEnabled = enabled;
        m_networkManager->devices.clear();
        for (qsizetype i = 0; i < deviceTypes.size(); ++i) {
            // Paths count from 1, so the types {1, 2} become Devices/1, ethernet, and Devices/2,
            // the Wi-Fi device.
            m_networkManager->devices.append(
                {u"/org/freedesktop/NetworkManager/Devices/"_qs + QString::number(i + 1),
                 deviceTypes[i], accessPoint});
        }
        m_networkManager->ssids.insert(homeAccessPoint, ssid);
        QVERIFY(m_networkManager->publish());

        NetworkManagerWifi wifi(m_bus->connect());
        // Nothing is known before the first answer arrives.
        QCOMPARE(wifi.state(), Wifi::State{});
        if (expected != Wifi::State{})
            QTRY_COMPARE(wifi.state(), expected);
    }

    void followsAnnouncedChanges() {
        QVERIFY(m_networkManager->publish());
        NetworkManagerWifi wifi(m_bus->connect());
        QTRY_COMPARE(wifi.state(), (Wifi::State{true, true, u"Home"_qs}));

        // Roams to another network.
        const QString office = u"/org/freedesktop/NetworkManager/AccessPoint/9"_qs;
        // The signal below carries only the path of the new access point. Its name has to be read
        // from the fake, so it must be in place before the announcement.
        m_networkManager->ssids.insert(office, QByteArray("Office"));
        m_networkManager->devices[1].activeAccessPoint = office;
        m_networkManager->announce(
            wifiDevice, u"org.freedesktop.NetworkManager.Device.Wireless"_qs,
            {{u"ActiveAccessPoint"_qs, QVariant::fromValue(QDBusObjectPath(office))}});
        QTRY_COMPARE(wifi.state(), (Wifi::State{true, true, u"Office"_qs}));

        // Switched off elsewhere.
        m_networkManager->wirelessEnabled = false;
        m_networkManager->announce(managerPath, managerInterface, {{u"WirelessEnabled"_qs, false}});
        QTRY_COMPARE(wifi.state(), (Wifi::State{true, false, {}}));
    }

    // A read that fails, or a switch that is no boolean, says nothing about
    // the Wi-Fi: the state stays as last read (it once showed "off" for
    // seconds while the radio was on), and the next good read counts.
    void aFailedReadKeepsTheLastState_data() {
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<QVariant>("radio");
        QTest::newRow("radio read fails") << QStringList{u"WirelessEnabled"_qs} << QVariant();
        QTest::newRow("device list read fails") << QStringList{u"GetDevices"_qs} << QVariant();
        QTest::newRow("device type read fails") << QStringList{u"DeviceType"_qs} << QVariant();
        QTest::newRow("access point read fails")
            << QStringList{u"ActiveAccessPoint"_qs} << QVariant();
        QTest::newRow("SSID read fails") << QStringList{u"Ssid"_qs} << QVariant();
        // Both this text and the zero in the next row would turn into false if converted to a
        // boolean. A reader that converts instead of checking the type would report the radio as
        // off.
        QTest::newRow("radio as text") << QStringList() << QVariant(u"false"_qs);
        QTest::newRow("radio as a number") << QStringList() << QVariant(0u);
    }
    void aFailedReadKeepsTheLastState() {
        QFETCH(QStringList, failing);
        QFETCH(QVariant, radio);
        // The Wi-Fi device first: a failed read of its type is the last read
        // of that refresh.
        std::swap(m_networkManager->devices[0], m_networkManager->devices[1]);
        QVERIFY(m_networkManager->publish());
        NetworkManagerWifi wifi(m_bus->connect());
        QTRY_COMPARE(wifi.state(), (Wifi::State{true, true, u"Home"_qs}));
        // Filled only after the first good state has arrived, so it holds exactly what is
        // published from the bad read onwards.
        QList<Wifi::State> published;
        connect(&wifi, &NetworkManagerWifi::stateChanged, this, [&] { published << wifi.state(); });

        m_networkManager->failing = failing;
        m_networkManager->wirelessEnabledValue = radio;
        // Taken before the announcement, so that the wait below ends on a read made after it. The
        // rows with a wrongly typed value need this count, since their reads are answered without
        // an error and failedReads stays at 0.
        const int reads = m_networkManager->radioReads;
        m_networkManager->announce(managerPath, managerInterface, {{u"WirelessEnabled"_qs, true}});
        // The bad answer is given; the read that got it ends there.
        if (failing.isEmpty())
            QTRY_VERIFY(m_networkManager->radioReads > reads);
        else
            QTRY_VERIFY(m_networkManager->failedReads > 0);

        // Read well again, after roaming: the new network is the first state
        // published.
        m_networkManager->failing.clear();
        m_networkManager->wirelessEnabledValue = QVariant();
        const QString office = u"/org/freedesktop/NetworkManager/AccessPoint/9"_qs;
        m_networkManager->ssids.insert(office, QByteArray("Office"));
        // After the swap above, index 0 is the Wi-Fi device.
        m_networkManager->devices[0].activeAccessPoint = office;
        m_networkManager->announce(
            wifiDevice, u"org.freedesktop.NetworkManager.Device.Wireless"_qs,
            {{u"ActiveAccessPoint"_qs, QVariant::fromValue(QDBusObjectPath(office))}});
        const Wifi::State roamed{true, true, u"Office"_qs};
        QTRY_COMPARE(wifi.state(), roamed);
        // Comparing the whole list also catches a wrong state that was shown for a moment: an
        // "off" published after the bad read would stand before the roamed state, even though the
        // final state is right.
        QCOMPARE(published, QList<Wifi::State>{roamed});
    }

    void togglingWritesTheSwitch() {
        QVERIFY(m_networkManager->publish());
        NetworkManagerWifi wifi(m_bus->connect());
        QTRY_VERIFY(wifi.state().enabled);
        // The fake announces an accepted write itself, so the new state is awaited below without a
        // call to announce().
        QVERIFY(QCoro::waitFor(wifi.setEnabled(false)));
        QTRY_COMPARE(m_networkManager->writes, QList<bool>{false});
        QTRY_COMPARE(wifi.state(), (Wifi::State{true, false, {}}));
    }

    // A refusal is answered, for the user to be told, and neither logged
    // nor thrown (the test fails on any warning); the state stays as it was.
    void aRefusedToggleIsAnswered() {
        m_networkManager->refuseWrites = true;
        QVERIFY(m_networkManager->publish());
        NetworkManagerWifi wifi(m_bus->connect());
        QTRY_VERIFY(wifi.state().enabled);
        QSignalSpy changes(&wifi, &NetworkManagerWifi::stateChanged);
        QVERIFY(!QCoro::waitFor(wifi.setEnabled(false)));
        // Gives events already queued a chance to run, so that a state change they cause is
        // counted before the spy is checked.
        QCoreApplication::processEvents();
        QVERIFY(m_networkManager->writes.isEmpty());
        QCOMPARE(changes.size(), 0);
        QCOMPARE(wifi.state(), (Wifi::State{true, true, u"Home"_qs}));
    }

    // A search reads what is known: while NetworkManager is slow to answer,
    // or not there at all, it finishes at once and shows the Wi-Fi as off.
    // The state arrives once NetworkManager answers or starts.
    void aSlowOrAbsentServiceLeavesTheSearchUnblocked_data() {
        QTest::addColumn<bool>("present");
        QTest::newRow("slow") << true;
        QTest::newRow("absent") << false;
    }
    void aSlowOrAbsentServiceLeavesTheSearchUnblocked() {
        QFETCH(bool, present);
        // Set in both rows. In the absent row nothing is published yet, and the flag is turned
        // back on before publish(), so the service answers from its first call.
        m_networkManager->answers = false;
        if (present)
            QVERIFY(m_networkManager->publish());
        NetworkManagerWifi wifi(m_bus->connect());
        NetworkProvider provider(wifi);

        auto search = provider.search(SearchQuery(u"wifi"_qs));
        QVERIFY(search.isReady()); // no event loop turn was needed
        const SearchResultList results = QCoro::waitFor(std::move(search));
        QCOMPARE(results.size(), 2);
        QCOMPARE(results[0]->subtitle(), u"Currently off \u2014 Enter to turn on"_qs);

        if (present)
            m_networkManager->answerHeldCalls();
        else {
            // Once the bus said NetworkManager is not there, the row says so
            // and a switch is refused at once.
            QTRY_VERIFY(!wifi.state().controllable);
            QCOMPARE(QCoro::waitFor(provider.search(SearchQuery(u"wifi"_qs)))[0]->subtitle(),
                     u"Wi-Fi can't be controlled (NetworkManager isn't running)"_qs);
            QVERIFY(!QCoro::waitFor(wifi.setEnabled(true)));
            m_networkManager->answers = true;
            QVERIFY(m_networkManager->publish());
        }
        // Both rows end here without a new client or a new search: the same object picks up the
        // held answers, or notices the service that has just appeared.
        QTRY_COMPARE(wifi.state(), (Wifi::State{true, true, u"Home"_qs}));
    }

    // With all four programs installed, the desktop's own choice wins. The rows with fewer show
    // the fallbacks: KDE with only kcmshell5 and the editor takes kcmshell5, GNOME with only the
    // editor takes the editor, and nothing installed gives an empty optional.
    void choosesTheDesktopsSettingsProgram_data() {
        QTest::addColumn<QStringList>("desktops");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<OptionalInvocation>("expected");
        const ProgramInvocation gnome{u"gnome-control-center"_qs, {u"wifi"_qs}};
        const ProgramInvocation kde6{u"kcmshell6"_qs, {u"kcm_networkmanagement"_qs}};
        const ProgramInvocation kde5{u"kcmshell5"_qs, {u"kcm_networkmanagement"_qs}};
        const ProgramInvocation editor{u"nm-connection-editor"_qs, {}};
        const QStringList all{u"gnome-control-center"_qs, u"kcmshell6"_qs, u"kcmshell5"_qs,
                              u"nm-connection-editor"_qs};
        QTest::newRow("GNOME") << QStringList{u"GNOME"_qs} << all << OptionalInvocation(gnome);
        QTest::newRow("Ubuntu's GNOME")
            << QStringList{u"ubuntu"_qs, u"GNOME"_qs} << all << OptionalInvocation(gnome);
        QTest::newRow("KDE") << QStringList{u"KDE"_qs} << all << OptionalInvocation(kde6);
        QTest::newRow("KDE 5") << QStringList{u"KDE"_qs}
                               << QStringList{u"kcmshell5"_qs, u"nm-connection-editor"_qs}
                               << OptionalInvocation(kde5);
        QTest::newRow("Xfce") << QStringList{u"XFCE"_qs} << all << OptionalInvocation(editor);
        QTest::newRow("GNOME without its control centre")
            << QStringList{u"GNOME"_qs} << QStringList{u"nm-connection-editor"_qs}
            << OptionalInvocation(editor);
        QTest::newRow("nothing installed")
            << QStringList{u"GNOME"_qs} << QStringList{} << OptionalInvocation();
    }
    void choosesTheDesktopsSettingsProgram() {
        QFETCH(QStringList, desktops);
        QFETCH(QStringList, installed);
        QFETCH(OptionalInvocation, expected);
        // Stands for the search for an executable: a full path when the program is installed, an
        // empty string when not. The expected invocations hold the bare name, such as "kcmshell6",
        // so the path found only decides whether a program counts as present.
        const auto find = [&](const QString& program) {
            return installed.contains(program) ? u"/usr/bin/"_qs + program : QString();
        };
        QCOMPARE(wifiSettingsProgram(desktops, find), expected);
    }

private:
    std::unique_ptr<Testing::PrivateSessionBus> m_bus;
    std::unique_ptr<FakeNetworkManager> m_networkManager;
};

ORV_TEST_MAIN(NetworkManagerWifiTest)
#include "tst_NetworkManagerWifi.moc"
