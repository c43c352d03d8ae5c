// SPDX-License-Identifier: GPL-3.0-or-later
// The strips docks keep for themselves and what they leave of each monitor.

#include "OrvTest.h"
#include "Platform/linux/DockStruts.h"

using namespace Orv;

namespace {
// Two monitors side by side on one 1280 × 800 root window.
const QSize root(1280, 800);
// Covers x 0 to 639 and the right monitor 640 to 1279, matching the inclusive ends of the spans in
// the rows.
const QRect left(0, 0, 640, 800);
const QRect right(640, 0, 640, 800);
} // namespace

class DockStrutsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each monitor loses only what a dock takes of it: one desktop-wide work
    // area would narrow both.
    void eachMonitorLosesOnlyItsOwnDocksStrips_data() {
        // Twelve values are the thickness at the left, right, top and bottom edge, then a start
        // and end along each edge in the same order.
        QTest::addColumn<QList<quint32>>("values");
        QTest::addColumn<QRect>("leftVisible");
        QTest::addColumn<QRect>("rightVisible");
        QTest::newRow("a bar along the left monitor's top")
            << QList<quint32>{0, 0, 30, 0, 0, 0, 0, 0, 0, 639, 0, 0} << QRect(0, 30, 640, 770)
            << right;
        QTest::newRow("a dock on the left edge")
            << QList<quint32>{48, 0, 0, 0, 0, 799, 0, 0, 0, 0, 0, 0} << QRect(48, 0, 592, 800)
            << right;
        QTest::newRow("a panel along the right monitor's bottom")
            << QList<quint32>{0, 0, 0, 25, 0, 0, 0, 0, 0, 0, 640, 1279} << left
            << QRect(640, 0, 640, 775);
        // Four values carry no spans, so the 30 pixels at the top are taken from both monitors.
        QTest::newRow("_NET_WM_STRUT spans the whole edge")
            << QList<quint32>{0, 0, 30, 0} << QRect(0, 30, 640, 770) << QRect(640, 30, 640, 770);
        // Thickness counts from the root's edge: 1280 - 40 = 1240, which leaves the right monitor
        // 600 of its 640 pixels.
        QTest::newRow("a right strut of the whole root")
            << QList<quint32>{0, 40, 0, 0, 0, 0, 0, 799, 0, 0, 0, 0} << left
            << QRect(640, 0, 600, 800);
        QTest::newRow("spans past the root are clipped")
            << QList<quint32>{0, 0, 30, 0, 0, 0, 0, 0, 600, 99999, 0, 0} << QRect(0, 30, 640, 770)
            << QRect(640, 30, 640, 770);
        QTest::newRow("all zero: nothing") << QList<quint32>(12, 0) << left << right;
        QTest::newRow("a list of another length: nothing")
            << QList<quint32>{0, 0, 30} << left << right;
        // The thickness is cut to the root's 1280 pixels and must not turn negative as a signed
        // number; each monitor ends with zero width at its own right edge.
        QTest::newRow("a strut thicker than the root leaves an empty strip")
            << QList<quint32>{0xFFFFFFFF, 0, 0, 0, 0, 799, 0, 0, 0, 0, 0, 0}
            << QRect(640, 0, 0, 800) << QRect(1280, 0, 0, 800);
    }
    void eachMonitorLosesOnlyItsOwnDocksStrips() {
        QFETCH(QList<quint32>, values);
        QFETCH(QRect, leftVisible);
        QFETCH(QRect, rightVisible);
        // Struts are worked out once against the whole root, then the same list is applied to each
        // monitor.
        const QList<DockStrut> struts = dockStruts(values, root);
        QCOMPARE(withoutStruts(left, struts), leftVisible);
        QCOMPARE(withoutStruts(right, struts), rightVisible);
    }
};

ORV_TEST_MAIN(DockStrutsTest)
#include "tst_DockStruts.moc"
