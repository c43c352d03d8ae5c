// SPDX-License-Identifier: GPL-3.0-or-later
// Startup-notification ids, as the application launcher and the file
// manager pass them on: the time after "_TIME", a new id each time, none
// without a time.

#include "OrvTest.h"
#include "Platform/linux/StartupId.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;
using namespace Orv;

class StartupIdTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void format_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("id");
        QTest::newRow("untagged") << QString() << u"orv-4321-7_TIME123456"_s;
        QTest::newRow("tagged") << u"reveal"_s << u"orv-4321-reveal-7_TIME123456"_s;
    }
    void format() {
        QFETCH(QString, tag);
        QFETCH(QString, id);
        QCOMPARE(startupId(4321, tag, 7, 123456), id);
    }

    void eachIdIsNew() {
        const QString prefix = u"orv-%1-reveal-"_s.arg(QCoreApplication::applicationPid());
        const QString first = nextStartupId(42, u"reveal");
        const QString second = nextStartupId(42, u"reveal");
        QVERIFY2(first.startsWith(prefix) && first.endsWith(u"_TIME42"), qPrintable(first));
        QVERIFY2(second.startsWith(prefix) && second.endsWith(u"_TIME42"), qPrintable(second));
        QVERIFY(first != second);
        QCOMPARE(nextStartupId(0), QString());
    }
};

ORV_TEST_MAIN(StartupIdTest)
#include "tst_StartupId.moc"
