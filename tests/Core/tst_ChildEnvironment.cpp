// SPDX-License-Identifier: GPL-3.0-or-later
// The environment of the programs Orv starts: the user's, without what Orv
// set for itself.

#include "Core/Process/ChildEnvironment.h"
#include "OrvTest.h"
#include "ScopedEnvironmentVariable.h"

using namespace Orv;

class ChildEnvironmentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leavesOutOnlyWhatOrvSet() {
        const Testing::ScopedEnvironmentVariable user("ORV_TEST_USER_SETTING", QByteArray("kept"));
        setOwnEnvironmentVariable("ORV_TEST_OWN_SETTING", "orv");
        // Orv itself sees what it set.
        QCOMPARE(qgetenv("ORV_TEST_OWN_SETTING"), QByteArray("orv"));

        const QProcessEnvironment child = childProcessEnvironment();
        QVERIFY(!child.contains(u"ORV_TEST_OWN_SETTING"_qs));
        QCOMPARE(child.value(u"ORV_TEST_USER_SETTING"_qs), u"kept"_qs);
        QCOMPARE(child.value(u"HOME"_qs), qEnvironmentVariable("HOME"));
    }
};

ORV_TEST_MAIN(ChildEnvironmentTest)
#include "tst_ChildEnvironment.moc"
