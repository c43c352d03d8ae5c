// SPDX-License-Identifier: GPL-3.0-or-later
// A folder as Orv names it to people: "~" for home, "~/…" below it, and
// everything else in full, a sibling that only begins with home's name too.

#include "Core/Formatting/HomeRelativePath.h"
#include "OrvTest.h"

using namespace Orv;
using namespace Qt::StringLiterals;

class HomeRelativePathTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void folders_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("shown");
        QTest::newRow("home") << u"/home/ana"_s << u"/home/ana"_s << u"~"_s;
        QTest::newRow("home with a slash") << u"/home/ana/"_s << u"/home/ana"_s << u"~"_s;
        QTest::newRow("below") << u"/home/ana/src/orv"_s << u"/home/ana"_s << u"~/src/orv"_s;
        QTest::newRow("sibling sharing the name")
            << u"/home/anabel/src"_s << u"/home/ana"_s << u"/home/anabel/src"_s;
        QTest::newRow("outside") << u"/tmp/build"_s << u"/home/ana"_s << u"/tmp/build"_s;
        QTest::newRow("parent") << u"/home"_s << u"/home/ana"_s << u"/home"_s;
        QTest::newRow("home at the root") << u"/srv"_s << u"/"_s << u"/srv"_s;
        QTest::newRow("dot segments") << u"/home/ana/x/../y"_s << u"/home/ana"_s << u"~/y"_s;
    }
    void folders() {
        QFETCH(QString, folder);
        QFETCH(QString, home);
        QFETCH(QString, shown);
        QCOMPARE(homeRelativePath(folder, home), shown);
    }
};

ORV_TEST_MAIN(HomeRelativePathTest)
#include "tst_HomeRelativePath.moc"
