// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/NetworkManagerWifi.h"

#include "Core/Process/ChildEnvironment.h"
#include "Platform/linux/WifiSettingsProgram.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace Orv {

namespace {

// Keeps a cached Wi-Fi state in step with NetworkManager over D-Bus. The subscribed signals and
// the service watcher all end in `somethingChanged`, which calls `refresh`; that awaits
// `readState`, which asks for one property after another through `readProperty`, and passes a
// complete result to `publish`. `m_refreshing` and `m_refreshAgain` keep these reads from
// overlapping. This object may be destroyed during a wait, so `refresh` and `readState` check a
// QPointer before they go on.
const QString service = QStringLiteral("org.freedesktop.NetworkManager");
const QString managerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString managerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString deviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString wirelessInterface = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString accessPointInterface = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// NM_DEVICE_TYPE_WIFI.
constexpr uint wifiDeviceType = 2;

// A list that is still marshalled arrives as a QDBusArgument and must go through `qdbus_cast`; a
// plain `value` would find no list in it.
QList<QDBusObjectPath> objectPaths(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return qdbus_cast<QList<QDBusObjectPath>>(value.value<QDBusArgument>());
    return value.value<QList<QDBusObjectPath>>();
}

} // namespace

// The empty path in the PropertiesChanged subscription matches every object of the service, so the
// manager, its devices and its access points are all heard through one connection.
NetworkManagerWifi::NetworkManagerWifi(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus)) {
    qDBusRegisterMetaType<QList<QDBusObjectPath>>();
    // Subscribed before the first read, so no change can fall between the two.
    m_bus.connect(service, QString(), propertiesInterface, QStringLiteral("PropertiesChanged"),
                  this, SLOT(somethingChanged()));
    // Both signals carry a device path, which the slot leaves out: the whole state is read anew,
    // so it does not matter which device it was.
    for (const char* signal : {"DeviceAdded", "DeviceRemoved"}) {
        m_bus.connect(service, managerPath, managerInterface, QLatin1String(signal), this,
                      SLOT(somethingChanged()));
    }
    m_watcher =
        new QDBusServiceWatcher(service, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &NetworkManagerWifi::somethingChanged);
    // A QCoro task starts at once and runs on when the returned task is dropped; the constructor
    // goes only as far as the first wait.
    refresh();
}

QCoro::Task<bool> NetworkManagerWifi::setEnabled(bool enabled) {
    QDBusMessage set =
        QDBusMessage::createMethodCall(service, managerPath, propertiesInterface, u"Set"_qs);
    // `Set` takes its value as a D-Bus variant, hence the QDBusVariant; a bare bool would give the
    // call another signature.
    set << managerInterface << u"WirelessEnabled"_qs << QVariant::fromValue(QDBusVariant(enabled));
    // An accepted change arrives as a property change; only a refusal is
    // answered here.
    QDBusPendingCall call = m_bus.asyncCall(set, callTimeoutMs);
    const QDBusMessage reply = co_await call;
    // A timeout comes back as an error message too, so it also gives false. `m_state` is not
    // touched here.
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

void NetworkManagerWifi::openSettings() {
    const auto invocation = wifiSettingsProgram(
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts),
        [](const QString& program) { return QStandardPaths::findExecutable(program); });
    if (!invocation)
        return;
    // `startDetached` lets the program outlive this local QProcess and Orv itself.
    QProcess process;
    process.setProgram(invocation->program);
    process.setArguments(invocation->arguments);
    process.setProcessEnvironment(childProcessEnvironment());
    process.startDetached();
}

void NetworkManagerWifi::somethingChanged() {
    refresh();
}

QCoro::Task<> NetworkManagerWifi::refresh() {
    // One read at a time; a change announced meanwhile reads once more after it.
    if (m_refreshing) {
        // However many changes arrive during one read, they add up to a single further read.
        m_refreshAgain = true;
        co_return;
    }
    m_refreshing = true;
    QPointer self(this);
    do {
        // Cleared before the read, not after it: a change announced while `readState` waits sets
        // it again, and clearing it afterwards would lose that change.
        m_refreshAgain = false;
        const std::optional<State> state = co_await readState();
        // The members are gone with the object, so not even `m_refreshing` may be reset here.
        if (!self)
            co_return;
        if (state)
            publish(*state);
    } while (m_refreshAgain);
    m_refreshing = false;
}

QCoro::Task<std::optional<Wifi::State>> NetworkManagerWifi::readState() {
    QPointer self(this);
    State state;
    // Without a bus nothing can be asked, as without NetworkManager.
    if (!m_bus.isConnected()) {
        state.controllable = false;
        co_return state;
    }
    const PropertyReply enabled =
        co_await readProperty(managerPath, managerInterface, u"WirelessEnabled"_qs);
    if (!self)
        co_return std::nullopt;
    // Without NetworkManager there is no Wi-Fi; any other failure says
    // nothing about the Wi-Fi, and the last state read stays.
    if (enabled.serviceMissing) {
        state.controllable = false;
        co_return state;
    }
    // The type is checked because `toBool` would quietly turn some other type into an answer.
    if (!enabled.value || enabled.value->metaType() != QMetaType::fromType<bool>())
        co_return std::nullopt;
    state.enabled = enabled.value->toBool();

    QDBusMessage getDevices =
        QDBusMessage::createMethodCall(service, managerPath, managerInterface, u"GetDevices"_qs);
    QDBusPendingCall devicesCall = m_bus.asyncCall(getDevices, callTimeoutMs);
    const QDBusMessage devices = co_await devicesCall;
    if (!self || devices.type() != QDBusMessage::ReplyMessage || devices.arguments().isEmpty())
        co_return std::nullopt;

    // The first Wi-Fi device ends the loop. With device types 1, 2, 2 the first is passed over,
    // the second is read and the third is never asked. A failed read on the way drops the whole
    // state, so a half-read one is never published.
    for (const QDBusObjectPath& device : objectPaths(devices.arguments().constFirst())) {
        const PropertyReply type =
            co_await readProperty(device.path(), deviceInterface, u"DeviceType"_qs);
        if (!self || !type.value)
            co_return std::nullopt;
        if (type.value->toUInt() != wifiDeviceType)
            continue;
        state.hasDevice = true;
        // With the radio off the device still counts, but there is no network to ask for.
        if (!state.enabled)
            break;
        const PropertyReply accessPoint =
            co_await readProperty(device.path(), wirelessInterface, u"ActiveAccessPoint"_qs);
        if (!self || !accessPoint.value)
            co_return std::nullopt;
        const QString accessPointPath = accessPoint.value->value<QDBusObjectPath>().path();
        // D-Bus has no null object path; "/" stands for no active access point, which is a
        // complete answer and not a failure.
        if (accessPointPath.isEmpty() || accessPointPath == u"/")
            break;
        const PropertyReply ssid =
            co_await readProperty(accessPointPath, accessPointInterface, u"Ssid"_qs);
        if (!self || !ssid.value)
            co_return std::nullopt;
        // An SSID is up to 32 bytes of anything; networks name themselves in
        // UTF-8. A longer value is cut to that limit.
        const QByteArray bytes = ssid.value->toByteArray().left(maxSsidBytes);
        // An empty SSID leaves `state.ssid` as it was made.
        if (!bytes.isEmpty())
            state.ssid = QString::fromUtf8(bytes);
        break;
    }
    co_return state;
}

// The parameters are taken by value so that they live in the coroutine's own frame across the
// wait. No member is used after it, so callers check for themselves whether the object still
// exists.
QCoro::Task<NetworkManagerWifi::PropertyReply>
NetworkManagerWifi::readProperty(QString path, QString interface, QString name) {
    QDBusMessage get =
        QDBusMessage::createMethodCall(service, path, propertiesInterface, u"Get"_qs);
    get << interface << name;
    QDBusPendingCall call = m_bus.asyncCall(get, callTimeoutMs);
    const QDBusMessage reply = co_await call;
    // Only these errors mean that nobody owns the service name. A timeout or a refusal falls
    // through to an empty reply with `serviceMissing` false, which makes `readState` keep the last
    // state.
    if (reply.type() == QDBusMessage::ErrorMessage &&
        (reply.errorName() == u"org.freedesktop.DBus.Error.ServiceUnknown" ||
         reply.errorName() == u"org.freedesktop.DBus.Error.NameHasNoOwner"))
        co_return PropertyReply{std::nullopt, true};
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return PropertyReply{};
    // `Get` answers with a variant around the value; one level is taken off here.
    co_return PropertyReply{reply.arguments().constFirst().value<QDBusVariant>().variant(), false};
}

void NetworkManagerWifi::publish(const State& state) {
    // Any property change in NetworkManager causes a read, and many leave the Wi-Fi as it was;
    // listeners hear nothing of those.
    if (state == m_state)
        return;
    // Stored before the signal, so a listener that calls `state` gets the new one.
    m_state = state;
    Q_EMIT stateChanged();
}

} // namespace Orv
