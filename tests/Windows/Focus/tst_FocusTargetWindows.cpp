// SPDX-License-Identifier: GPL-3.0-or-later
// Which windows count as the focus target's, and where centring puts one.

#include "OrvTest.h"
#include "Windows/Focus/FocusTargetWindows.h"

using namespace Orv;

namespace {

// Matches the pid of the last entry in apps, so the row that stores 600 as its target shows a
// listed, matching process still being refused because it is the caller's own.
constexpr qint64 ownPid = 600;
const QString editorID = QStringLiteral("org.example.Editor");
const QString terminalID = QStringLiteral("org.example.Terminal");

// The start time follows from the pid, 501 giving 5010, so entries with different pids also differ
// there. The name is the part of the desktop id after its last dot, "Editor" for the editor; an id
// without a dot is kept whole, and an empty one gives "Tool".
RunningApp app(qint32 pid, const QString& desktopID) {
    RunningApp listed;
    listed.pid = pid;
    listed.startTime = quint64(pid) * 10;
    listed.name = desktopID.isEmpty() ? QStringLiteral("Tool") : desktopID.section(u'.', -1);
    listed.desktopID = desktopID;
    return listed;
}

// The editor (501), the terminal (502), a tool without a desktop entry (503)
// and Orv (600).
const QList<RunningApp> apps{app(501, editorID), app(502, terminalID), app(503, {}),
                             app(600, QStringLiteral("orv"))};

// Either argument may be nullopt, meaning that part of the target was never stored. Focus mode is
// always enabled here, so the rows differ only in how the target is identified.
FocusSettings target(std::optional<QString> desktopID, std::optional<qint32> pid) {
    FocusSettings settings;
    settings.enabled = true;
    settings.targetBundleIdentifier = std::move(desktopID);
    settings.targetProcessIdentifier = pid;
    return settings;
}

// A 1440 × 900 screen with a 25-point bar above and a 70-point dock below.
const ScreenDescription laptop{std::nullopt, QRectF(0, 0, 1440, 900), QRectF(0, 70, 1440, 805)};
// Starts at x = 1440, where the laptop ends, so the two share an edge. Its usable area is the
// whole screen, which puts the centre that windows are moved to at (2400, 540).
const ScreenDescription monitor{std::nullopt, QRectF(1440, 0, 1920, 1080),
                                QRectF(1440, 0, 1920, 1080)};

} // namespace

using OptionalRect = std::optional<QRectF>;
// The macro has to stand at global scope, outside the unnamed namespace. It lets the type travel
// through the test table's columns and QFETCH.
Q_DECLARE_METATYPE(OptionalRect)
Q_DECLARE_METATYPE(FocusSettings)
Q_DECLARE_METATYPE(AppWindow)
using OptionalApp = std::optional<RunningApp>;
Q_DECLARE_METATYPE(OptionalApp)

class FocusTargetWindowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The first rows vary one property of an ordinary window at a time: layers 0 to 25 count, and
    // both sides must be at least 25 points. The later rows vary who owns the window, where a
    // stored desktop id outweighs a stored pid.
    void countsOnlyTheTargetsRealWindows_data() {
        QTest::addColumn<FocusSettings>("settings");
        QTest::addColumn<qint32>("pid");
        QTest::addColumn<int>("layer");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("counts");
        const QSizeF normal(800, 600);
        const FocusSettings editor = target(editorID, 501);
        QTest::newRow("an ordinary window") << editor << 501 << 0 << normal << true;
        QTest::newRow("layer 3, kept above") << editor << 501 << 3 << normal << true;
        QTest::newRow("layer 25") << editor << 501 << 25 << normal << true;
        QTest::newRow("layer 26") << editor << 501 << 26 << normal << false;
        QTest::newRow("a negative layer") << editor << 501 << -1 << normal << false;
        QTest::newRow("24 points wide") << editor << 501 << 0 << QSizeF(24, 600) << false;
        QTest::newRow("25 points wide") << editor << 501 << 0 << QSizeF(25, 600) << true;
        QTest::newRow("24 points high") << editor << 501 << 0 << QSizeF(800, 24) << false;
        QTest::newRow("another application's") << editor << 502 << 0 << normal << false;
        QTest::newRow("Orv's own, even as the stored pid")
            << target(std::nullopt, 600) << 600 << 0 << normal << false;
        // Pid 499 is in no entry of apps; the window counts because its own pid, 501, maps to the
        // stored desktop id.
        QTest::newRow("a relaunched target, found by its desktop id")
            << target(editorID, 499) << 501 << 0 << normal << true;
        QTest::newRow("a reused pid, now another application's")
            << target(editorID, 502) << 502 << 0 << normal << false;
        // Pid 503 is listed with an empty desktop id. With no id stored, the equal pid is enough.
        QTest::newRow("the stored pid, no desktop id stored")
            << target(std::nullopt, 503) << 503 << 0 << normal << true;
        QTest::newRow("a desktop id stored, the pid's holder has none")
            << target(editorID, 503) << 503 << 0 << normal << false;
        // Unlike 503, pid 777 is missing from the map altogether. A lookup that returned an empty
        // id for both could not tell this row from the one that counts.
        QTest::newRow("the stored pid, held by no application")
            << target(std::nullopt, 777) << 777 << 0 << normal << false;
        QTest::newRow("no target stored")
            << target(std::nullopt, std::nullopt) << 501 << 0 << normal << false;
    }
    void countsOnlyTheTargetsRealWindows() {
        QFETCH(FocusSettings, settings);
        QFETCH(qint32, pid);
        QFETCH(int, layer);
        QFETCH(QSizeF, size);
        QFETCH(bool, counts);
        AppWindow window;
        window.id = 7;
        window.pid = pid;
        window.layer = layer;
        window.frame = QRectF(QPointF(100, 100), size);
        // The window's own desktopID stays unset, so ownership is decided from the map built from
        // apps.
        const auto frame = focusWindowFrame(window, settings, desktopIDsByPid(apps), ownPid);
        QCOMPARE(frame.has_value(), counts);
        // An empty optional must not be dereferenced, and the rows that do not count have no frame
        // to compare.
        if (counts)
            QCOMPARE(*frame, window.frame);
    }

    // Two applications reporting one pid: the first listed decides, for the
    // window test and for the activation alike.
    void theFirstApplicationWithAPidDecides() {
        const QList<RunningApp> twice{app(501, editorID), app(501, terminalID)};
        QCOMPARE(desktopIDsByPid(twice).value(501), editorID);
        QVERIFY(isFocusTarget(501, target(editorID, std::nullopt), desktopIDsByPid(twice)));
        // Both the stored id and the stored pid fit the second entry, yet the target is refused
        // because the map holds the first entry's id for 501.
        QVERIFY(!isFocusTarget(501, target(terminalID, 501), desktopIDsByPid(twice)));
        QCOMPARE(runningFocusTarget(target(editorID, 501), twice)->desktopID, editorID);
        QVERIFY(!runningFocusTarget(target(terminalID, 501), twice));
    }

    // This lookup is stricter than the window test: it needs the stored pid, and a stored desktop
    // id must agree with it. Target (editor, 499) therefore finds nothing here, although the
    // editor's window under pid 501 counts there.
    void findsTheRunningTargetByItsStoredPid_data() {
        QTest::addColumn<FocusSettings>("settings");
        QTest::addColumn<qint32>("found");
        QTest::newRow("pid and desktop id") << target(editorID, 501) << 501;
        QTest::newRow("pid alone") << target(std::nullopt, 503) << 503;
        QTest::newRow("a reused pid") << target(editorID, 502) << 0;
        QTest::newRow("a relaunched target: its old pid") << target(editorID, 499) << 0;
        QTest::newRow("no pid stored") << target(editorID, std::nullopt) << 0;
    }
    void findsTheRunningTargetByItsStoredPid() {
        QFETCH(FocusSettings, settings);
        QFETCH(qint32, found);
        const std::optional<RunningApp> app = runningFocusTarget(settings, apps);
        // Zero stands for no application found; no entry of apps has that pid.
        QCOMPARE(app ? app->pid : 0, found);
    }

    void centresOnlyAWindowThatIsOffCentreAndFits_data() {
        QTest::addColumn<QList<ScreenDescription>>("screens");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<OptionalRect>("centred");
        // The laptop's area inset by 24: (24, 94)–(1416, 851), centre (720, 472.5).
        QTest::newRow("within 80 points and inside: left alone")
            << QList{laptop} << QRectF(470, 322.5, 600, 400) << OptionalRect();
        // The window's centre, (720, 412.5), is only 60 points off, but its edge at 62.5 lies
        // outside the inset area, which starts at 94. It moves to y = 472.5 - 350 = 122.5.
        QTest::newRow("near the centre but under the dock")
            << QList{laptop} << QRectF(420, 62.5, 600, 700)
            << OptionalRect(QRectF(420, 122.5, 600, 700));
        QTest::newRow("in a corner") << QList{laptop} << QRectF(0, 70, 400, 300)
                                     << OptionalRect(QRectF(520, 322.5, 400, 300));
        QTest::newRow("2000 wide on a 1440-wide screen")
            << QList{laptop} << QRectF(0, 100, 2000, 500) << OptionalRect();
        // The inset area is 851 - 94 = 757 high, so 758 is one point too many and the window is
        // left where it is.
        QTest::newRow("taller than the inset area")
            << QList{laptop} << QRectF(0, 70, 400, 758) << OptionalRect();
        // Equality still fits, and the result coincides with the inset area itself.
        QTest::newRow("exactly the inset area's size")
            << QList{laptop} << QRectF(0, 0, 1392, 757) << OptionalRect(QRectF(24, 94, 1392, 757));
        QTest::newRow("on the second screen, centred there")
            << QList{laptop, monitor} << QRectF(1500, 100, 400, 300)
            << OptionalRect(QRectF(2200, 390, 400, 300));
        // The monitor comes first in the list here, so the main screen is the first one listed,
        // not the one at the origin.
        QTest::newRow("its centre on no screen: the main screen")
            << QList{monitor, laptop} << QRectF(-3000, 100, 400, 300)
            << OptionalRect(QRectF(2200, 390, 400, 300));
        QTest::newRow("no screens")
            << QList<ScreenDescription>{} << QRectF(0, 70, 400, 300) << OptionalRect();
    }
    void centresOnlyAWindowThatIsOffCentreAndFits() {
        QFETCH(QList<ScreenDescription>, screens);
        QFETCH(QRectF, frame);
        QFETCH(OptionalRect, centred);
        QCOMPARE(centeredFrame(frame, screens), centred);
    }

    // The overlays go below the lowest window that stays above the glass;
    // the list runs front to back, each window's top-level is its id + 1000.
    void overlaySiblingIsTheLowestWindowThatStaysAbove_data() {
        QTest::addColumn<QList<AppWindow>>("windows");
        QTest::addColumn<OptionalApp>("active");
        QTest::addColumn<quint32>("sibling");
        // Pid and desktop id are set separately, so a row can give a window the active
        // application's pid without its id, or its id under another pid.
        const auto window = [](quint32 id, qint32 pid, const QString& desktopID = {}, int layer = 0,
                               bool framed = true) {
            AppWindow listed;
            listed.id = id;
            listed.pid = pid;
            listed.desktopID = desktopID;
            listed.layer = layer;
            // Zero marks a window that has no top-level frame yet.
            listed.topLevel = framed ? id + 1000 : 0;
            return listed;
        };
        const OptionalApp editor = app(501, editorID);
        QTest::newRow("the active application's lower window")
            << QList<AppWindow>{window(1, 501), window(2, 502), window(3, 501), window(4, 503)}
            << editor << quint32(1003);
        // Window 3 belongs to pid 509, not 501, and stays above through the shared desktop id
        // alone.
        QTest::newRow("another process of the same application")
            << QList<AppWindow>{window(1, 501), window(2, 502), window(3, 509, editorID)} << editor
            << quint32(1003);
        // Both ids are empty, and two empty ids must not count as equal: otherwise window 3 would
        // be chosen and the result would be 1003.
        QTest::newRow("a window without a desktop id is no other application's")
            << QList<AppWindow>{window(1, 503), window(2, 502), window(3, 509)}
            << OptionalApp(app(503, {})) << quint32(1001);
        // With no active application, window 1 stays above for its layer and window 3 for its pid.
        // The lower of the two wins.
        QTest::newRow("Orv's own and a window kept above")
            << QList<AppWindow>{window(1, 502, {}, 3), window(2, 503), window(3, int(ownPid)),
                                window(4, 503)}
            << OptionalApp() << quint32(1003);
        QTest::newRow("a dock below the active application's windows")
            << QList<AppWindow>{window(1, 501), window(2, 502), window(3, 504, {}, 20)} << editor
            << quint32(1003);
        // Window 3 is the lowest match but has no top-level to stack against, so the answer falls
        // back to window 1.
        QTest::newRow("a window not yet framed is passed over")
            << QList<AppWindow>{window(1, 501), window(2, 502), window(3, 501, {}, 0, false)}
            << editor << quint32(1001);
        // Zero is the answer when there is no window to go below.
        QTest::newRow("none stays above")
            << QList<AppWindow>{window(1, 502), window(2, 503)} << editor << quint32(0);
        QTest::newRow("no window list") << QList<AppWindow>{} << editor << quint32(0);
    }
    void overlaySiblingIsTheLowestWindowThatStaysAbove() {
        QFETCH(QList<AppWindow>, windows);
        QFETCH(OptionalApp, active);
        QFETCH(quint32, sibling);
        QCOMPARE(overlaySibling(windows, active, ownPid), sibling);
    }

    // The first frame's centre is x = 1340 + 100 = 1440, on the edge of both screens.
    // QRectF::contains counts both edges as inside, so a plain search in list order would pick the
    // laptop.
    void screenForFrameTakesTheScreenHoldingTheCentre() {
        // A centre on the shared edge belongs to the screen to its right.
        QCOMPARE(screenForFrame(QRectF(1340, 100, 200, 100), {laptop, monitor}), monitor);
        QCOMPARE(screenForFrame(QRectF(1000, 100, 200, 100), {laptop, monitor}), laptop);
        QVERIFY(!screenForFrame(QRectF(0, 0, 10, 10), {}));
    }

    // The tolerance is 3 points, itself included, and it applies to position and size alike.
    void rectsNearlyEqualIsInclusive_data() {
        QTest::addColumn<QRectF>("other");
        QTest::addColumn<bool>("equal");
        QTest::newRow("the same") << QRectF(100, 100, 400, 300) << true;
        QTest::newRow("dragged 2 points") << QRectF(102, 98, 400, 300) << true;
        QTest::newRow("dragged 3 points") << QRectF(103, 100, 400, 300) << true;
        QTest::newRow("dragged 4 points") << QRectF(104, 100, 400, 300) << false;
        QTest::newRow("4 points narrower") << QRectF(100, 100, 396, 300) << false;
        QTest::newRow("4 points higher") << QRectF(100, 100, 400, 304) << false;
    }
    void rectsNearlyEqualIsInclusive() {
        QFETCH(QRectF, other);
        QFETCH(bool, equal);
        QCOMPARE(rectsNearlyEqual(QRectF(100, 100, 400, 300), other, 3), equal);
        // The arguments are swapped to check that the order of the two rectangles does not matter.
        QCOMPARE(rectsNearlyEqual(other, QRectF(100, 100, 400, 300), 3), equal);
    }
};

ORV_TEST_MAIN(FocusTargetWindowsTest)
#include "tst_FocusTargetWindows.moc"
