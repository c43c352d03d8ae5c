// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/UDisksEjector.h"

#include "Platform/linux/SystemControlLogging.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QVariantMap>

#include <chrono>

namespace Orv {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString udisksService = u"org.freedesktop.UDisks2"_s;
const QString driveInterface = u"org.freedesktop.UDisks2.Drive"_s;
const QString blockInterface = u"org.freedesktop.UDisks2.Block"_s;
const QString filesystemInterface = u"org.freedesktop.UDisks2.Filesystem"_s;
// The command as its failures name it.
constexpr QStringView commandName = u"Eject All Disks";

// Unmounting waits for the data still cached to reach the disk, which takes
// a while on a slow stick.
constexpr int slowCallTimeout = std::chrono::milliseconds(5min).count();

// Object path → interface → properties, as the object manager reports them.
using ManagedObjects = QMap<QString, QMap<QString, QVariantMap>>;

ManagedObjects readManagedObjects(const QDBusMessage& reply) {
    ManagedObjects objects;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() ||
        reply.signature() != u"a{oa{sa{sv}}}")
        return objects;
    const auto argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginMap();
    while (!argument.atEnd()) {
        QDBusObjectPath path;
        QMap<QString, QVariantMap> interfaces;
        argument.beginMapEntry();
        argument >> path >> interfaces;
        argument.endMapEntry();
        objects.insert(path.path(), interfaces);
    }
    argument.endMap();
    return objects;
}

bool isTrue(const QVariantMap& properties, const QString& name) {
    const QVariant value = properties.value(name);
    return value.metaType() == QMetaType::fromType<bool>() && value.toBool();
}

bool isMounted(const QVariantMap& filesystem) {
    const QVariant mountPoints = filesystem.value(u"MountPoints"_s);
    if (mountPoints.metaType() != QMetaType::fromType<QDBusArgument>())
        return false;
    return !qdbus_cast<QByteArrayList>(mountPoints.value<QDBusArgument>()).isEmpty();
}

// The mounted, shown file systems of each removable or ejectable drive,
// drives in object-path order.
QList<std::pair<QString, QStringList>> ejectableDrives(const ManagedObjects& objects) {
    QList<std::pair<QString, QStringList>> drives;
    for (auto drive = objects.cbegin(); drive != objects.cend(); ++drive) {
        const QVariantMap properties = drive->value(driveInterface);
        if (!drive->contains(driveInterface) ||
            !(isTrue(properties, u"Removable"_s) || isTrue(properties, u"Ejectable"_s)))
            continue;
        QStringList filesystems;
        for (auto block = objects.cbegin(); block != objects.cend(); ++block) {
            const QVariantMap blockProperties = block->value(blockInterface);
            const QVariant owner = blockProperties.value(u"Drive"_s);
            if (owner.metaType() != QMetaType::fromType<QDBusObjectPath>() ||
                owner.value<QDBusObjectPath>().path() != drive.key() ||
                isTrue(blockProperties, u"HintIgnore"_s) || !block->contains(filesystemInterface) ||
                !isMounted(block->value(filesystemInterface)))
                continue;
            filesystems.append(block.key());
        }
        if (!filesystems.isEmpty())
            drives.append({drive.key(), filesystems});
    }
    return drives;
}

QDBusMessage udisksCall(const QString& path, const QString& interface, const QString& method) {
    QDBusMessage message = QDBusMessage::createMethodCall(udisksService, path, interface, method);
    // Options: none. Unmounting a disk another user mounted may need the
    // user's password, which polkit asks for.
    message << QVariantMap();
    message.setInteractiveAuthorizationAllowed(true);
    return message;
}

} // namespace

UDisksEjector::UDisksEjector(QDBusConnection systemBus)
    : m_bus(std::move(systemBus)) {}

QCoro::Task<> UDisksEjector::ejectAll() const {
    // Copied: the ejector may be gone when the answers come.
    QDBusConnection bus = m_bus;
    const QDBusMessage list = QDBusMessage::createMethodCall(
        udisksService, u"/org/freedesktop/UDisks2"_s, u"org.freedesktop.DBus.ObjectManager"_s,
        u"GetManagedObjects"_s);
    // Every call is made apart from its co_await: g++ 12 may destroy the
    // temporaries of a co_await operand twice.
    const QDBusPendingCall listing = bus.asyncCall(list);
    const QDBusMessage listed = co_await listing;
    if (logIfFailed(commandName, listed))
        co_return;
    const QList<std::pair<QString, QStringList>> drives =
        ejectableDrives(readManagedObjects(listed));
    for (const auto& [drive, filesystems] : drives) {
        bool unmounted = true;
        for (const QString& filesystem : filesystems) {
            const QDBusPendingCall unmounting = bus.asyncCall(
                udisksCall(filesystem, filesystemInterface, u"Unmount"_s), slowCallTimeout);
            const QDBusMessage reply = co_await unmounting;
            if (logIfFailed(commandName, reply)) {
                unmounted = false;
                break;
            }
        }
        if (unmounted) {
            const QDBusPendingCall ejecting =
                bus.asyncCall(udisksCall(drive, driveInterface, u"Eject"_s), slowCallTimeout);
            const QDBusMessage reply = co_await ejecting;
            logIfFailed(commandName, reply);
        }
    }
}

} // namespace Orv
