// SPDX-License-Identifier: GPL-3.0-or-later
// The windows of the Xvfb session under openbox, made by the orv-test-window
// fixture program: the on-screen list, the frontmost application, frame
// requests and raises, and the docks' struts on the screens.

#include "OrvTest.h"
#include "Platform/linux/ProcProcessReader.h"
#include "Platform/linux/X11RunningApps.h"
#include "Platform/linux/X11Screens.h"
#include "SplitMonitors.h"
#include "X11TestWindows.h"

#include <QCoro/QCoroTask>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QWindow>

#include <memory>
#include <unistd.h>

using namespace Orv;
using namespace Orv::Testing;

namespace {

// The client size xdotool reads of `window`: "WIDTH=…" and "HEIGHT=…".
QSize xdotoolSize(quint32 window) {
    QProcess process;
    process.start(QStringLiteral("xdotool"),
                  {u"getwindowgeometry"_qs, u"--shell"_qs, QString::number(window)});
    if (!process.waitForFinished() || process.exitCode() != 0)
        return {};
    QSize size;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("WIDTH="))
            size.setWidth(line.mid(6).toInt());
        else if (line.startsWith("HEIGHT="))
            size.setHeight(line.mid(7).toInt());
    }
    return size;
}

} // namespace

class X11AppWindowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_display.isValid(), "needs the X11 display of scripts/test.sh");
    }

    void init() {
        m_screens = std::make_unique<X11Screens>();
        m_windows = std::make_unique<X11RunningApps>(m_reader, m_screens.get());
    }
    void cleanup() {
        m_windows.reset();
        m_screens.reset();
        Orv::Testing::joinMonitors();
    }

    // Front to back, as the window manager stacks them, also after a raise.
    void listsWindowsFrontToBackAndFollowsARaise() {
        TestWindows lower({u"lower"_qs, u"Lower"_qs, u"--title"_qs, u"Lower"_qs});
        QVERIFY(lower.waitUntilMapped());
        TestWindows upper({u"upper"_qs, u"Upper"_qs, u"--title"_qs, u"Upper"_qs});
        QVERIFY(upper.waitUntilMapped());
        const quint32 lowerID = lower.windows().constFirst();
        const quint32 upperID = upper.windows().constFirst();
        QTRY_COMPARE(order(lowerID, upperID), (QList{upperID, lowerID}));
        const AppWindow listed = *windowOf(upperID);
        QCOMPARE(listed.pid, upper.pid());
        QCOMPARE(listed.title, u"Upper"_qs);
        QCOMPARE(listed.ownerName, u"Upper"_qs);
        QCOMPARE(listed.layer, 0);

        QVERIFY(m_windows->raise(lowerID, identityOf(lower.pid()), 0));
        QTRY_COMPARE(order(lowerID, upperID), (QList{lowerID, upperID}));
        QTRY_COMPARE(m_display.activeWindow(), lowerID);
    }

    // The frame is the client with openbox's decorations, in y-up points
    // from the bottom of the 800-pixel-high screen.
    void framesHoldTheWindowManagersDecorations() {
        TestWindows test({u"framed"_qs, u"Framed"_qs, u"--geometry"_qs, u"300x200+100+150"_qs});
        QVERIFY(test.waitUntilMapped());
        const quint32 id = test.windows().constFirst();
        QTRY_VERIFY(m_display.values(id, "_NET_FRAME_EXTENTS").size() == 4);
        const QList<quint32> extents = m_display.values(id, "_NET_FRAME_EXTENTS");
        QVERIFY(extents[2] > 0); // openbox's title bar
        const QRect frame = m_display.frameRect(id);
        QCOMPARE(frame.size(),
                 QSize(300 + int(extents[0] + extents[1]), 200 + int(extents[2] + extents[3])));
        const QRectF expected(frame.x(), 800 - frame.y() - frame.height(), frame.width(),
                              frame.height());
        QTRY_COMPARE(windowOf(id).value_or(AppWindow{}).frame, expected);
        // Its top-level window is the frame openbox made: a child of the root
        // that holds the client.
        const quint32 topLevel = windowOf(id).value_or(AppWindow{}).topLevel;
        QVERIFY(topLevel != 0 && topLevel != id);
        QCOMPARE(m_display.parent(topLevel), m_display.rootWindow());
        quint32 ancestor = id;
        while (ancestor != 0 && ancestor != topLevel && ancestor != m_display.rootWindow())
            ancestor = m_display.parent(ancestor);
        QCOMPARE(ancestor, topLevel);
    }

    void layersFollowTypeAndState_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("layer"); // -1: not listed
        QTest::newRow("normal") << QStringList{} << 0;
        QTest::newRow("kept above") << QStringList{u"--state"_qs, u"above"_qs} << 3;
        QTest::newRow("dialog") << QStringList{u"--type"_qs, u"DIALOG"_qs} << 0;
        QTest::newRow("utility") << QStringList{u"--type"_qs, u"UTILITY"_qs} << 0;
        QTest::newRow("toolbar") << QStringList{u"--type"_qs, u"TOOLBAR"_qs} << 0;
        QTest::newRow("splash") << QStringList{u"--type"_qs, u"SPLASH"_qs} << 0;
        QTest::newRow("dock") << QStringList{u"--type"_qs, u"DOCK"_qs} << 20;
        QTest::newRow("desktop") << QStringList{u"--type"_qs, u"DESKTOP"_qs} << -1;
        QTest::newRow("notification") << QStringList{u"--type"_qs, u"NOTIFICATION"_qs} << -1;
        QTest::newRow("another machine's")
            << QStringList{u"--machine"_qs, u"elsewhere.example"_qs} << -1;
    }
    void layersFollowTypeAndState() {
        QFETCH(QStringList, options);
        QFETCH(int, layer);
        QCOMPARE(listedLayer(options, layer >= 0), layer);
    }

    void onlyWindowsOnTheCurrentDesktopShow_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("listed");
        QTest::newRow("minimised") << QStringList{u"--state"_qs, u"hidden"_qs} << false;
        QTest::newRow("on another desktop") << QStringList{u"--desktop"_qs, u"1"_qs} << false;
        // openbox keeps no sticky state: a sticky window is one on every desktop.
        QTest::newRow("sticky: on every desktop")
            << QStringList{u"--desktop"_qs, u"4294967295"_qs} << true;
    }
    void onlyWindowsOnTheCurrentDesktopShow() {
        QFETCH(QStringList, options);
        QFETCH(bool, listed);
        QVERIFY2(m_display.numberOfDesktops() >= 2, "openbox keeps several desktops");
        QCOMPARE(listedLayer(options, listed) >= 0, listed);
    }

    void aRenameShows_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        QTest::newRow("UTF-8") << QByteArray("Grüße – notes") << u"Grüße – notes"_qs;
        QTest::newRow("invalid UTF-8")
            << QByteArray("bad \xff\xfe end") << u"bad \uFFFD\uFFFD end"_qs;
    }
    void aRenameShows() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        TestWindows test({u"renamed"_qs, u"Renamed"_qs, u"--title"_qs, u"Before"_qs});
        QVERIFY(test.waitUntilMapped());
        const quint32 id = test.windows().constFirst();
        QTRY_COMPARE(windowOf(id).value_or(AppWindow{}).title, u"Before"_qs);
        QSignalSpy changed(m_windows.get(), &AppWindows::windowsChanged);
        m_display.setTitle(id, bytes);
        QTRY_COMPARE(windowOf(id).value_or(AppWindow{}).title, title);
        QTRY_VERIFY(!changed.isEmpty());
    }

    // While it sends a request, xcb also reads what the server has sent. A
    // change that came while the list's thread was busy, taken in by a
    // request of this thread, still shows, though nothing comes after it. (A
    // centred window kept its old frame that way.)
    void aChangeTakenInByARequestStillShows() {
        TestWindows test({u"taken"_qs, u"Taken"_qs, u"--windows"_qs, u"2"_qs});
        QVERIFY(test.waitUntilMapped());
        const QList<quint32> ids = test.windows();
        // Bounds for a loaded machine: the suite's other programs ran
        // beside it, and openbox took 5 s to activate the new window.
        QTRY_VERIFY_WITH_TIMEOUT(windowOf(ids[0]) && windowOf(ids[1]), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(ids.contains(m_display.activeWindow()), 30000);
        // The other one goes: the focus stays where it is.
        const quint32 gone = ids[0] == m_display.activeWindow() ? ids[1] : ids[0];
        // Entries naming programs that are nowhere: the list's thread looks
        // each up on PATH meanwhile.
        QList<DesktopEntryFields> entries{
            {u"org.example.Taken"_qs, {}, u"Taken Entry"_qs, u"Taken"_qs, {}, {}}};
        for (int missing = 0; missing < 20000; ++missing)
            entries.append({u"org.example.Missing%1"_qs.arg(missing),
                            {},
                            u"Missing"_qs,
                            {},
                            u"orv-missing-program-%1"_qs.arg(missing),
                            {}});
        m_windows->setDesktopEntries(std::move(entries));
        m_display.destroyWindow(gone);
        QTRY_VERIFY(!m_display.clientList().contains(gone));
        // The list may not have caught up: openbox ignores the raise of a
        // window it no longer manages, and nothing comes after.
        m_windows->raise(gone, identityOf(test.pid()), 0);
        const quint32 kept = ids[0] == gone ? ids[1] : ids[0];
        // Looking up 20 000 programs takes the list's thread seconds, and
        // more than 10 under a sanitizer.
        QTRY_COMPARE_WITH_TIMEOUT(windowOf(kept).value_or(AppWindow{}).ownerName, u"Taken Entry"_qs,
                                  60000);
        QTRY_VERIFY_WITH_TIMEOUT(!windowOf(gone), 10000);
    }

    // Orv's panel takes the keyboard while its commands run: the application
    // the user was in stays the frontmost one.
    void theFrontmostApplicationStaysWhileOrvHasTheKeyboard() {
        QSignalSpy activated(m_windows.get(), &AppWindows::applicationActivated);
        TestWindows test({u"front"_qs, u"Front"_qs});
        QVERIFY(test.waitUntilMapped());
        const quint32 id = test.windows().constFirst();
        QTRY_COMPARE(m_display.activeWindow(), id);
        QTRY_COMPARE(m_windows->frontmostApp().value_or(RunningApp{}).pid, test.pid());
        QTRY_VERIFY(activated.contains(QVariantList{test.pid()}));
        QCOMPARE(m_windows->focusedWindow(identityOf(test.pid())).value_or(AppWindow{}).id, id);

        QWindow orvWindow;
        orvWindow.setGeometry(400, 300, 200, 100);
        orvWindow.show();
        orvWindow.requestActivate();
        QTRY_COMPARE(m_display.activeWindow(), quint32(orvWindow.winId()));
        // Orv's window is listed, and the snapshot has seen it active.
        QTRY_VERIFY(windowOf(quint32(orvWindow.winId())));
        QTRY_COMPARE(
            m_windows->focusedWindow(identityOf(qint32(::getpid()))).value_or(AppWindow{}).id,
            quint32(orvWindow.winId()));
        QCOMPARE(m_windows->frontmostApp().value_or(RunningApp{}).pid, test.pid());
        // Its own window is still the one the user works in there.
        QCOMPARE(m_windows->focusedWindow(identityOf(test.pid())).value_or(AppWindow{}).id, id);

        QSignalSpy terminated(m_windows.get(), &AppWindows::applicationTerminated);
        const qint32 pid = test.pid();
        test.process().kill();
        QTRY_VERIFY(terminated.contains(QVariantList{pid}));
        QTRY_VERIFY(!m_windows->frontmostApp());
    }

    // openbox would keep a maximised window where it is: it is restored first.
    void aMaximisedWindowTakesTheLeftHalf() {
        TestWindows test({u"maximised"_qs, u"Maximised"_qs, u"--state"_qs, u"maximized"_qs});
        QVERIFY(test.waitUntilMapped());
        const quint32 id = test.windows().constFirst();
        QTRY_VERIFY(m_display.hasState(id, "_NET_WM_STATE_MAXIMIZED_VERT"));
        QTRY_VERIFY(windowOf(id));
        const QRectF visible = m_screens->screens().constFirst().visibleFrame;
        const QRectF leftHalf(visible.x(), visible.y(), visible.width() / 2, visible.height());

        const FrameOutcome outcome =
            QCoro::waitFor(m_windows->setFrame(id, identityOf(test.pid()), leftHalf, true));
        QCOMPARE(outcome, (FrameOutcome{true, true}));
        QVERIFY(!m_display.hasState(id, "_NET_WM_STATE_MAXIMIZED_VERT"));
        QVERIFY(!m_display.hasState(id, "_NET_WM_STATE_MAXIMIZED_HORZ"));
        const QList<quint32> extents = m_display.values(id, "_NET_FRAME_EXTENTS");
        QCOMPARE(xdotoolSize(id), QSize(int(leftHalf.width()) - int(extents[0] + extents[1]),
                                        int(leftHalf.height()) - int(extents[2] + extents[3])));
        QCOMPARE(m_display.frameRect(id).topLeft(),
                 QPoint(int(visible.x()), 800 - int(visible.y() + visible.height())));
        // Asking for the frame it has answers at once.
        QCOMPARE(QCoro::waitFor(
                     m_windows->setFrame(id, identityOf(test.pid()), windowOf(id)->frame, true)),
                 (FrameOutcome{true, true}));
    }

    // A terminal sizes itself in character cells: the window manager gives
    // it the whole cells nearest the half, which counts as the size asked.
    void aTerminalTakesTheLeftHalfInWholeCells() {
        QProcess xterm;
        xterm.start(u"xterm"_qs, {u"-T"_qs, u"orv-cells-xterm"_qs, u"-geometry"_qs,
                                  u"40x10+300+300"_qs, u"-e"_qs, u"cat"_qs});
        const auto stop = qScopeGuard([&xterm] {
            xterm.kill();
            xterm.waitForFinished();
        });
        quint32 id = 0;
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const AppWindow& window : m_windows->windows()) {
                    if (window.title == u"orv-cells-xterm"_qs)
                        id = window.id;
                }
                return id != 0;
            },
            30000));
        const QRectF visible = m_screens->screens().constFirst().visibleFrame;
        const QRectF leftHalf(visible.x(), visible.y(), visible.width() / 2, visible.height());

        const FrameOutcome outcome = QCoro::waitFor(
            m_windows->setFrame(id, identityOf(qint32(xterm.processId())), leftHalf, true));
        QCOMPARE(outcome, (FrameOutcome{true, true}));
        const QRect frame = m_display.frameRect(id);
        QCOMPARE(frame.topLeft(),
                 QPoint(int(visible.x()), 800 - int(visible.y() + visible.height())));
        QVERIFY2(frame.width() <= int(leftHalf.width()) && frame.width() > leftHalf.width() - 12,
                 qPrintable(QString::number(frame.width())));
    }

    void aFixedSizeWindowMovesAndKeepsItsSize() {
        TestWindows test({u"fixed"_qs, u"Fixed"_qs, u"--fixed-size"_qs, u"--geometry"_qs,
                          u"300x200+100+100"_qs});
        QVERIFY(test.waitUntilMapped());
        const quint32 id = test.windows().constFirst();
        QTRY_VERIFY(windowOf(id));
        const QSize sizeBefore = m_display.frameRect(id).size();

        const FrameOutcome outcome = QCoro::waitFor(
            m_windows->setFrame(id, identityOf(test.pid()), QRectF(500, 100, 600, 400), true));
        QCOMPARE(outcome, (FrameOutcome{true, false}));
        const QRect frame = m_display.frameRect(id);
        QCOMPARE(frame.size(), sizeBefore);
        QCOMPARE(frame.topLeft(), QPoint(500, 800 - 100 - 400));
    }

    // The same pid with another start time is another program: nothing is
    // moved or raised.
    void aProcessThatIsNoLongerTheListedOneIsLeftAlone() {
        TestWindows test({u"reused"_qs, u"Reused"_qs, u"--geometry"_qs, u"300x200+100+100"_qs});
        QVERIFY(test.waitUntilMapped());
        TestWindows other({u"other"_qs, u"Other"_qs});
        QVERIFY(other.waitUntilMapped());
        const quint32 id = test.windows().constFirst();
        const quint32 otherID = other.windows().constFirst();
        QTRY_COMPARE(order(id, otherID), (QList{otherID, id}));
        const QRect frameBefore = m_display.frameRect(id);

        ProcessIdentity reused = identityOf(test.pid());
        reused.startTime += 1;
        QCOMPARE(QCoro::waitFor(m_windows->setFrame(id, reused, QRectF(0, 0, 500, 500), true)),
                 FrameOutcome{});
        QVERIFY(!m_windows->raise(id, reused, 0));
        // A window of another process is not this one's to move.
        QCOMPARE(QCoro::waitFor(m_windows->setFrame(otherID, identityOf(test.pid()),
                                                    QRectF(0, 0, 500, 500), true)),
                 FrameOutcome{});
        QVERIFY(!m_windows->focusedWindow(reused));
        // The request that follows on the same connection is the first to arrive.
        QVERIFY(m_windows->raise(otherID, identityOf(other.pid()), 0));
        QTRY_COMPARE(m_display.activeWindow(), otherID);
        QCOMPARE(m_display.frameRect(id), frameBefore);
        QCOMPARE(order(id, otherID), (QList{otherID, id}));
    }

    // A panel along the top of the left monitor narrows that monitor only.
    void aDocksStrutNarrowsOnlyItsOwnMonitor() {
        QVERIFY(Orv::Testing::splitIntoTwoMonitors());
        QTRY_COMPARE(m_screens->screens().size(), 2);
        TestWindows dock({u"dock"_qs, u"Dock"_qs, u"--type"_qs, u"DOCK"_qs, u"--geometry"_qs,
                          u"640x30+0+0"_qs, u"--strut-partial"_qs,
                          u"0,0,30,0,0,0,0,0,0,639,0,0"_qs});
        QVERIFY(dock.waitUntilMapped());
        QTRY_COMPARE(m_screens->screens().at(0).visibleFrame, QRectF(0, 0, 640, 770));
        QTRY_COMPARE(m_screens->screens().at(1).visibleFrame, QRectF(640, 0, 640, 800));

        dock.process().kill();
        QTRY_COMPARE(m_screens->screens().at(0).visibleFrame.height(), 800.0);
    }

    // A Wayland session without XWayland: nothing listed, nothing done.
    void withoutADisplayThereIsNothing() {
        const QByteArray display = qgetenv("DISPLAY");
        qunsetenv("DISPLAY");
        const auto restore = qScopeGuard([&] { qputenv("DISPLAY", display); });
        X11RunningApps windows(m_reader);
        const ProcessIdentity self = identityOf(qint32(::getpid()));
        QVERIFY(windows.windows().isEmpty());
        QVERIFY(!windows.frontmostApp());
        QVERIFY(!windows.focusedWindow(self));
        QCOMPARE(QCoro::waitFor(windows.setFrame(1, self, QRectF(0, 0, 10, 10), true)),
                 FrameOutcome{});
        QVERIFY(!windows.raise(1, self, 0));
    }

private:
    ProcessIdentity identityOf(qint32 pid) const {
        const auto reading = m_reader.read(pid);
        return {pid, reading ? reading->startTime : 0};
    }

    std::optional<AppWindow> windowOf(quint32 id) const {
        for (const AppWindow& window : m_windows->windows()) {
            if (window.id == id)
                return window;
        }
        return std::nullopt;
    }

    // The two windows as the list orders them (only those listed).
    QList<quint32> order(quint32 a, quint32 b) const {
        QList<quint32> ids;
        for (const AppWindow& window : m_windows->windows()) {
            if (window.id == a || window.id == b)
                ids.append(window.id);
        }
        return ids;
    }

    // The layer a window of the fixture made with `options` is listed on;
    // -1 when it is not listed. A window the list should show is waited for:
    // openbox does not always manage windows in the order they were mapped (a
    // splash window was seen to come after a later normal one under load).
    // One it should leave out is judged once a later normal window is listed,
    // by when the candidate has been seen as a rule.
    int listedLayer(const QStringList& options, bool expectListed) {
        TestWindows candidate(QStringList{u"candidate"_qs, u"Candidate"_qs} + options);
        if (!candidate.waitUntilMapped())
            return -2;
        TestWindows marker({u"marker"_qs, u"Marker"_qs});
        if (!marker.waitUntilMapped())
            return -2;
        const quint32 markerID = marker.windows().constFirst();
        if (!QTest::qWaitFor([&] { return windowOf(markerID).has_value(); }))
            return -2;
        const quint32 candidateID = candidate.windows().constFirst();
        // Still not listed after the wait: -1, which the comparison reports.
        if (expectListed && !QTest::qWaitFor([&] { return windowOf(candidateID).has_value(); }))
            return -1;
        const auto listed = windowOf(candidateID);
        return listed ? listed->layer : -1;
    }

    X11Session m_display;
    ProcProcessReader m_reader;
    std::unique_ptr<X11Screens> m_screens;
    std::unique_ptr<X11RunningApps> m_windows;
};

ORV_GUI_TEST_MAIN(X11AppWindowsTest)
#include "tst_X11AppWindows.moc"
