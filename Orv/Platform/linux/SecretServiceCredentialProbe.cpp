// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/SecretServiceCredentialProbe.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QMap>

namespace Orv {

using namespace Qt::StringLiterals;

using Attributes = QMap<QString, QString>;

SecretServiceCredentialProbe::SecretServiceCredentialProbe(QDBusConnection bus,
                                                           std::chrono::milliseconds timeout)
    : m_bus(std::move(bus))
    , m_timeout(timeout) {
    qDBusRegisterMetaType<Attributes>();
}

bool SecretServiceCredentialProbe::hasItem(const QString& service) {
    QDBusMessage search =
        QDBusMessage::createMethodCall(u"org.freedesktop.secrets"_s, u"/org/freedesktop/secrets"_s,
                                       u"org.freedesktop.Secret.Service"_s, u"SearchItems"_s);
    search << QVariant::fromValue(Attributes{{u"service"_s, service}});
    // A login check must not launch a keyring daemon (and its unlock prompt)
    // on a desktop that does not run one.
    search.setAutoStartService(false);
    const QDBusMessage reply = m_bus.call(search, QDBus::Block, int(m_timeout.count()));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != u"aoao")
        return false;
    // The item paths of the unlocked ones, then of the locked ones.
    for (const QVariant& paths : reply.arguments()) {
        if (!qdbus_cast<QList<QDBusObjectPath>>(paths).isEmpty())
            return true;
    }
    return false;
}

} // namespace Orv
