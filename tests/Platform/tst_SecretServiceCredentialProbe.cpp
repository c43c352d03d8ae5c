// SPDX-License-Identifier: GPL-3.0-or-later
// Looking for a stored login in the Secret Service, served by a fake on a
// private session bus.

#include "OrvTest.h"
#include "Platform/linux/SecretServiceCredentialProbe.h"
#include "PrivateSessionBus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThread>

using namespace Qt::StringLiterals;
using Attributes = QMap<QString, QString>;
using Orv::SecretServiceCredentialProbe;

namespace {

struct FakeItem {
    Attributes attributes;
    bool locked = false;
};

// Every path below /org/freedesktop/secrets: records each message it gets,
// whatever its interface or member, and answers `SearchItems` from its items
// (unless told to stay silent). Anything else gets an empty reply, so a probe
// that went on to unlock or read would not stop at an error.
//
// The probe blocks the main thread while it waits, so the fake answers from
// a thread of its own.
class FakeSecretService : public QDBusVirtualObject {
public:
    FakeSecretService(QList<FakeItem> items, bool answers)
        : m_items(std::move(items))
        , m_answers(answers) {}

    // "interface.member" of each call so far.
    QStringList received() const {
        const QMutexLocker lock(&m_mutex);
        return m_received;
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        {
            const QMutexLocker lock(&m_mutex);
            m_received.append(message.interface() + u'.' + message.member());
        }
        const QList<FakeItem>& items = m_items;
        if (!m_answers)
            return true;
        if (message.interface() == u"org.freedesktop.Secret.Service" &&
            message.member() == u"SearchItems" && message.signature() == u"a{ss}") {
            const Attributes wanted = qdbus_cast<Attributes>(message.arguments().at(0));
            QList<QDBusObjectPath> unlocked;
            QList<QDBusObjectPath> locked;
            for (qsizetype i = 0; i < items.size(); ++i) {
                const FakeItem& item = items.at(i);
                bool matches = true;
                for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
                    matches = matches && item.attributes.value(it.key()) == it.value();
                if (matches) {
                    (item.locked ? locked : unlocked)
                        .append(QDBusObjectPath(u"/org/freedesktop/secrets/collection/login/"_s +
                                                QString::number(i + 1)));
                }
            }
            connection.send(
                message.createReply({QVariant::fromValue(unlocked), QVariant::fromValue(locked)}));
            return true;
        }
        connection.send(message.createReply());
        return true;
    }

    QString introspect(const QString&) const override { return {}; }

private:
    const QList<FakeItem> m_items;
    const bool m_answers;
    mutable QMutex m_mutex;
    QStringList m_received;
};

// A private bus with the fake service on it, running in its own thread.
struct SecretServiceFixture {
    Orv::Testing::PrivateSessionBus bus;
    QDBusConnection connection = bus.connect();
    FakeSecretService fake;
    QThread thread;

    SecretServiceFixture(QList<FakeItem> items, bool answers)
        : fake(std::move(items), answers) {
        fake.moveToThread(&thread);
        thread.start();
    }
    ~SecretServiceFixture() {
        connection.unregisterObject(u"/org/freedesktop/secrets"_s);
        thread.quit();
        thread.wait();
    }

    // Registers the object from its own thread, as the connection expects.
    bool publish() {
        if (!bus.isValid())
            return false;
        bool registered = false;
        QMetaObject::invokeMethod(
            &fake,
            [&] {
                registered = connection.registerVirtualObject(u"/org/freedesktop/secrets"_s, &fake,
                                                              QDBusConnection::SubPath);
            },
            Qt::BlockingQueuedConnection);
        return registered && connection.registerService(u"org.freedesktop.secrets"_s);
    }
};

const Attributes claudeItem{{u"service"_s, u"Claude Code-credentials"_s}, {u"account"_s, u"ann"_s}};
const QString service = u"Claude Code-credentials"_s;

} // namespace

using Items = QList<FakeItem>;
Q_DECLARE_METATYPE(Items)

class SecretServiceCredentialProbeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qDBusRegisterMetaType<Attributes>(); }

    void hasItem_data() {
        QTest::addColumn<Items>("items");
        QTest::addColumn<bool>("expected");
        QTest::newRow("unlocked item") << Items{{claudeItem, false}} << true;
        QTest::newRow("locked item counts") << Items{{claudeItem, true}} << true;
        QTest::newRow("other service only")
            << Items{{{{u"service"_s, u"Claude Code"_s}}, false}} << false;
        QTest::newRow("no items") << Items{} << false;
    }

    // The probe asks SearchItems once and nothing else: no session, no
    // unlock, no secret, no property of an item.
    void hasItem() {
        QFETCH(Items, items);
        QFETCH(bool, expected);
        SecretServiceFixture fixture(items, true);
        QVERIFY(fixture.publish());

        SecretServiceCredentialProbe probe(fixture.bus.connect());
        QCOMPARE(probe.hasItem(service), expected);
        QCOMPARE(fixture.fake.received(),
                 QStringList{u"org.freedesktop.Secret.Service.SearchItems"_s});
    }

    // A service that takes the call but never answers counts as no item once
    // the probe stops waiting.
    void silentService() {
        SecretServiceFixture fixture({{claudeItem, false}}, false);
        QVERIFY(fixture.publish());
        SecretServiceCredentialProbe probe(fixture.bus.connect(), std::chrono::milliseconds(50));
        QVERIFY(!probe.hasItem(service));
        QTRY_COMPARE(fixture.fake.received(),
                     QStringList{u"org.freedesktop.Secret.Service.SearchItems"_s});
    }

    // Without a running service the answer is no item, and the bus is not
    // asked to start one: the service file below would leave a mark.
    void noService_startsNone() {
        const QString mark = QDir::tempPath() + u"/secret-service-started"_s;
        const QString services = qEnvironmentVariable("XDG_DATA_HOME") + u"/dbus-1/services"_s;
        QVERIFY(QDir().mkpath(services));
        QFile file(services + u"/org.freedesktop.secrets.service"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[D-BUS Service]\nName=org.freedesktop.secrets\nExec=/usr/bin/touch " +
                   QFile::encodeName(mark) + "\n");
        file.close();

        Orv::Testing::PrivateSessionBus bus({services});
        QVERIFY(bus.isValid());
        SecretServiceCredentialProbe probe(bus.connect());
        QVERIFY(!probe.hasItem(service));
        QVERIFY(!QFileInfo::exists(mark));

        // The same call with starting allowed does start it, so the mark is
        // a true witness.
        QDBusMessage call = QDBusMessage::createMethodCall(
            u"org.freedesktop.secrets"_s, u"/org/freedesktop/secrets"_s,
            u"org.freedesktop.Secret.Service"_s, u"SearchItems"_s);
        call << QVariant::fromValue(Attributes{{u"service"_s, service}});
        // What the mark stands for is the start, not the answer: the program
        // never takes the name, so no reply is worth waiting for.
        bus.connect().call(call, QDBus::Block, 100);
        QTRY_VERIFY(QFileInfo::exists(mark));
        QVERIFY(QFile::remove(file.fileName()));
    }
};

ORV_TEST_MAIN(SecretServiceCredentialProbeTest)
#include "tst_SecretServiceCredentialProbe.moc"
