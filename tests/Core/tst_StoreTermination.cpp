// SPDX-License-Identifier: GPL-3.0-or-later
// A change made just before the process quits is on disk after it exits.

#include "Core/Storage/StoreFolder.h"
#include "OrvTest.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

// Starts a helper process that is told how to end, waits for it, and reads the usage file it
// leaves behind. Both ways of ending must give a normal exit with code 0 and one recorded use. The
// test environment has to exist before the helper starts, because the helper takes its folders
// from it.
class StoreTerminationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changeBeforeQuit_isOnDisk_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("quit") << QStringLiteral("quit");
        QTest::newRow("SIGTERM") << QStringLiteral("sigterm");
    }
    void changeBeforeQuit_isOnDisk() {
        QFETCH(QString, how);
        Orv::Testing::TestEnvironment environment; // the helper inherits these folders
        QProcess helper;
        // The helper's output goes straight to the test's own, so its messages are seen when a
        // check fails.
        helper.setProcessChannelMode(QProcess::ForwardedChannels);
        helper.start(QStringLiteral(ORV_STORE_QUIT_HELPER), {how});
        QVERIFY(helper.waitForFinished(60000));
        // A process killed by SIGTERM would count as crashed, so the helper must catch the signal
        // and quit in order.
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 0);

        QFile file(Orv::StoreFolder::filePath(u"usage.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject usage = QJsonDocument::fromJson(file.readAll()).object();
        // The helper's key must be the only one, which also shows that the file came from this
        // run.
        QCOMPARE(usage.keys(), QStringList{QStringLiteral("orv.quit.test")});
        QCOMPARE(usage.value(QStringLiteral("orv.quit.test"))[QStringLiteral("count")].toInt(), 1);
    }
};

ORV_TEST_MAIN(StoreTerminationTest)
#include "tst_StoreTermination.moc"
