// SPDX-License-Identifier: GPL-3.0-or-later
// Revealing files through org.freedesktop.FileManager1, served by a fake on
// a private session bus: the items go as file URIs with a startup id that
// carries the event time; without a file manager on the bus, or with one
// that fails, the request is not taken.

#include "OrvTest.h"
#include "Platform/linux/FreedesktopFileManager.h"
#include "PrivateSessionBus.h"

#include <QCoro/QCoroTask>
#include <QDBusContext>

using namespace Qt::StringLiterals;

namespace {

// The file manager's interface, recording each ShowItems call.
class FakeFileManager1 : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    explicit FakeFileManager1(QDBusConnection bus)
        : m_bus(std::move(bus)) {}

    // Registers the object before the service name, so a client that sees the name finds the
    // object already there. If the object cannot be registered, the name is not requested.
    // ExportAllSlots makes ShowItems callable under the interface named in the class info.
    bool publish() {
        return m_bus.registerObject(u"/org/freedesktop/FileManager1"_s, this,
                                    QDBusConnection::ExportAllSlots) &&
               m_bus.registerService(u"org.freedesktop.FileManager1"_s);
    }

    bool fails = false;
    QList<std::pair<QStringList, QString>> calls;

public Q_SLOTS:
    // Records the call before failing it, so a test can tell a refused call from one that never
    // arrived. Without the error, returning from the slot sends an empty reply.
    void ShowItems(const QStringList& uris, const QString& startupId) {
        calls.append({uris, startupId});
        if (fails)
            sendErrorReply(QDBusError::Failed, u"cannot show"_s);
    }

private:
    QDBusConnection m_bus;
};

} // namespace

class FreedesktopFileManagerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsItemsAsFileURIs_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<quint32>("timestamp");
        QTest::addColumn<QString>("startupSuffix"); // empty: no startup id
        QTest::newRow("plain") << u"/home/ana/notes.txt"_s << u"file:///home/ana/notes.txt"_s
                               << 4242u << u"_TIME4242"_s;
        // Left bare, '#' would begin a fragment and '?' a query, cutting the path short; '%'
        // itself becomes %25.
        QTest::newRow("characters a URI escapes")
            << u"/home/ana/a b#1?%.txt"_s << u"file:///home/ana/a%20b%231%3F%25.txt"_s << 7u
            << u"_TIME7"_s;
        // Time 0 stands for no event time and expects an empty startup id. Letters past ASCII are
        // escaped as UTF-8 bytes: Ü is C3 9C, hence %C3%9C.
        QTest::newRow("no event time")
            << u"/home/ana/Ünïcode"_s << u"file:///home/ana/%C3%9Cn%C3%AFcode"_s << 0u << QString();
    }
    void showsItemsAsFileURIs() {
        QFETCH(QString, path);
        QFETCH(QString, uri);
        QFETCH(quint32, timestamp);
        QFETCH(QString, startupSuffix);
        // Declared first and so destroyed last, after the service and the manager that use its
        // connections.
        Orv::Testing::PrivateSessionBus bus;
        QVERIFY(bus.isValid());
        FakeFileManager1 service(bus.connect());
        QVERIFY(service.publish());
        Orv::FreedesktopFileManager manager(bus.connect());

        // waitFor runs an event loop until the task ends, which lets the fake in this same thread
        // answer.
        QVERIFY(QCoro::waitFor(manager.showItems({path}, timestamp)));

        QCOMPARE(service.calls.size(), 1);
        QCOMPARE(service.calls.first().first, QStringList{uri});
        const QString startupId = service.calls.first().second;
        // The middle of the id is left open: time 4242 asks for orv-, anything, then _TIME4242.
        if (startupSuffix.isEmpty())
            QCOMPARE(startupId, QString());
        else
            QVERIFY2(startupId.startsWith(u"orv-") && startupId.endsWith(startupSuffix),
                     qPrintable(startupId));
    }

    void anErrorIsNotTaken() {
        Orv::Testing::PrivateSessionBus bus;
        QVERIFY(bus.isValid());
        FakeFileManager1 service(bus.connect());
        service.fails = true;
        QVERIFY(service.publish());
        Orv::FreedesktopFileManager manager(bus.connect());
        QVERIFY(!QCoro::waitFor(manager.showItems({u"/home/ana/x"_s}, 1)));
        // One recorded call shows that the refusal came from the error reply, not from a missing
        // service.
        QCOMPARE(service.calls.size(), 1);
    }

    void noFileManagerOnTheBus() {
        Orv::Testing::PrivateSessionBus bus;
        QVERIFY(bus.isValid());
        Orv::FreedesktopFileManager manager(bus.connect());
        QVERIFY(!QCoro::waitFor(manager.showItems({u"/home/ana/x"_s}, 1)));
    }
};

ORV_TEST_MAIN(FreedesktopFileManagerTest)
#include "tst_FreedesktopFileManager.moc"
