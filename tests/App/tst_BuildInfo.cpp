// SPDX-License-Identifier: GPL-3.0-or-later
// The version line the settings show, from the short version and the build
// number; an empty text counts as missing.

#include "App/BuildInfo.h"
#include "OrvTest.h"

using namespace Orv;
using namespace Qt::StringLiterals;

class BuildInfoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void versionLine_data() {
        QTest::addColumn<QString>("shortVersion");
        QTest::addColumn<QString>("buildNumber");
        QTest::addColumn<QString>("line");
        QTest::newRow("both") << u"0.1.0"_s << u"212"_s << u"0.1.0 (212)"_s;
        QTest::newRow("no build number") << u"2.0"_s << QString() << u"2.0"_s;
        QTest::newRow("no short version") << QString() << u"57"_s << u"Build 57"_s;
        QTest::newRow("neither") << QString() << QString() << u"Unknown"_s;
    }
    void versionLine() {
        QFETCH(QString, shortVersion);
        QFETCH(QString, buildNumber);
        QFETCH(QString, line);
        QCOMPARE(BuildInfo::versionLine(shortVersion, buildNumber), line);
    }

    // This build: the project's version, and no build number unless the
    // build was configured with one.
    void thisBuild() {
        const BuildInfo build = BuildInfo::current();
        QCOMPARE(build.shortVersion, u"0.1.0"_s);
        QCOMPARE(build.versionLine(), BuildInfo::versionLine(u"0.1.0"_s, build.buildNumber));
    }
};

ORV_TEST_MAIN(BuildInfoTest)
#include "tst_BuildInfo.moc"
