// SPDX-License-Identifier: GPL-3.0-or-later
// The panel window's dealings with the window manager, on the X display
// with a fake in place of the window manager's EWMH requests: the hints and the keyboard on show,
// the keyboard's return on hide, translucency, and which moves it reports.
#include "OrvTest.h"
#include "PanelWindowParts.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Orv_ShellPlugin)

using namespace Orv;

namespace {

using Activation = FakeWindowSystem::Activation;
constexpr quintptr otherWindow = 4242;
constexpr quintptr goneWindow = 4343;

struct Fixture : Orv::Testing::PanelWindowParts, PanelSurface::Listener {
    Fixture() {
        screens.setOriginInQt({0, 800});
        window.setListener(this);
    }
    void panelResignedKey() override { ++resigns; }
    void panelMoveEnded() override { ++moveEnds; }
    void panelDragged(const QRectF& frame) override { drags.append(frame); }
    void panelDragEnded() override { ++dragEnds; }

    int resigns = 0;
    int moveEnds = 0;
    QList<QRectF> drags;
    int dragEnds = 0;
};

} // namespace

class PanelWindowBehaviourTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void showingMarksTheWindowAndHandsItTheKeyboardWithTheTime() {
        Fixture f;
        f.windows.setActiveWindow(otherWindow);
        f.window.setFrame({300, 80, 680, 520});
        QCOMPARE(f.window.geometry(), QRect(300, 200, 680, 520));
        f.window.makeKeyAndOrderFront(777);
        const quintptr self = f.window.winId();
        QVERIFY(f.window.isVisible());
        QCOMPARE(f.windows.prepared(), QList<quintptr>{self});
        QCOMPARE(f.windows.activations(), (QList<Activation>{{self, 777}}));

        // Hiding hands the keyboard back to the window that had it.
        f.window.orderOut();
        QVERIFY(!f.window.isVisible());
        QCOMPARE(f.windows.activations().last(), (Activation{otherWindow, 0}));

        // The hints go again before every show: hiding drops them.
        f.window.makeKeyAndOrderFront(800);
        QCOMPARE(f.windows.prepared(), (QList<quintptr>{self, self}));
    }

    // The user clicked another window, which took the keyboard: it keeps it.
    void hidingLeavesTheKeyboardWhereTheUserPutIt() {
        Fixture f;
        f.windows.setActiveWindow(otherWindow);
        f.window.makeKeyAndOrderFront(1);
        f.windows.setActiveWindow(quintptr(5151));
        const qsizetype activations = f.windows.activations().size();
        f.window.orderOut();
        QCOMPARE(f.windows.activations().size(), activations);
    }

    // A command asked for another window while the panel was shown: hiding
    // afterwards hands the keyboard to no one, so a window manager that acts
    // late still ends with the asked-for window. The next show starts afresh.
    void hidingAfterAnotherWindowWasAskedForHandsNothingBack() {
        Fixture f;
        f.windows.setActiveWindow(otherWindow);
        f.window.makeKeyAndOrderFront(1);
        f.window.leaveKeyboardToActivatedWindow();
        const qsizetype activations = f.windows.activations().size();
        f.window.orderOut();
        QCOMPARE(f.windows.activations().size(), activations);

        f.windows.setActiveWindow(otherWindow);
        f.window.makeKeyAndOrderFront(2);
        f.window.orderOut();
        QCOMPARE(f.windows.activations().last(), (Activation{otherWindow, 0}));
    }

    // A window manager names a newly focused window active only once it has
    // handled the change, and until then can name one that is gone: the
    // keyboard goes back to the window that holds it, and its return is seen.
    void theKeyboardGoesBackToItsHolderNotToALaggingActiveWindow() {
        Fixture f;
        f.windows.setActiveWindow(otherWindow);
        f.windows.setNamedActiveWindow(goneWindow);
        f.window.makeKeyAndOrderFront(1);
        f.window.orderOut();
        QCOMPARE(f.windows.activations().last(), (Activation{otherWindow, 0}));
        QVERIFY(f.window.keyboardIsBack());
    }

    // No window had the keyboard at the show: hiding hands it to none, and it
    // is back only once the window manager has given it to a window, not
    // when it merely names one.
    void withNoWindowBeforeTheKeyboardIsBackOnceAWindowHoldsIt() {
        Fixture f;
        f.windows.setActiveWindow(std::nullopt);
        f.window.makeKeyAndOrderFront(1);
        const qsizetype activations = f.windows.activations().size();
        f.window.orderOut();
        QCOMPARE(f.windows.activations().size(), activations);
        QVERIFY(!f.window.keyboardIsBack());
        f.windows.setNamedActiveWindow(otherWindow);
        QVERIFY(!f.window.keyboardIsBack());
        f.windows.setActiveWindow(otherWindow);
        QVERIFY(f.window.keyboardIsBack());
    }

    void translucentOnlyUnderACompositor_data() {
        QTest::addColumn<bool>("compositing");
        QTest::newRow("compositing manager") << true;
        QTest::newRow("none: opaque under the shape") << false;
    }
    void translucentOnlyUnderACompositor() {
        QFETCH(bool, compositing);
        Fixture f;
        f.windows.setCompositing(compositing);
        f.window.makeKeyAndOrderFront(1);
        QCOMPARE(f.window.rootObject()->property("translucent").toBool(), compositing);
    }

    // Only the drawn panel at the window's top takes part in the shape.
    void theShapeIsTheDrawnPanel() {
        Fixture f;
        const double panelHeight = f.window.rootObject()->property("panelHeight").toDouble();
        QVERIFY(panelHeight > 0 && panelHeight < 520);
        const QRegion shape = f.window.mask();
        QCOMPARE(shape.boundingRect(), QRect(0, 0, 680, int(panelHeight)));
        QVERIFY(!shape.contains(QPoint(0, 0))); // a rounded corner
        QVERIFY(shape.contains(QPoint(340, int(panelHeight) - 1)));
    }

    // A move by someone else while a button is held is the user's (an
    // Alt-drag), reported once the button is up; the window manager's own
    // moves and the controller's placements are followed but not reported.
    void onlyTheUsersWindowManagerMoveIsReported() {
        Fixture f;
        f.window.setFrame({300, 80, 680, 520});
        f.window.makeKeyAndOrderFront(1);
        QTRY_COMPARE(f.window.position(), QPoint(300, 200));
        QCOMPARE(f.moveEnds, 0);

        f.windows.setPointerButtonDown(true);
        f.window.setPosition(100, 150); // as a window manager's drag does
        QTRY_COMPARE(f.window.frame(), QRectF(100, 130, 680, 520));
        QTest::qWait(120);
        QCOMPARE(f.moveEnds, 0); // not while the button is down
        f.windows.setPointerButtonDown(false);
        QTRY_COMPARE(f.moveEnds, 1);

        // The window manager keeping the window on screen by itself.
        f.window.setPosition(0, 150);
        QTRY_COMPARE(f.window.frame(), QRectF(0, 130, 680, 520));
        QTest::qWait(120);
        QCOMPARE(f.moveEnds, 1);
    }
};

ORV_GUI_TEST_MAIN(PanelWindowBehaviourTest)
#include "tst_PanelWindowBehaviour.moc"
