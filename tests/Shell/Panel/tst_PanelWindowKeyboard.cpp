// SPDX-License-Identifier: GPL-3.0-or-later
// When the panel counts the keyboard as lost while a window manager is still
// catching up with it: on Qt's offscreen platform, where the keyboard moves
// between the panel and another window of the test's when asked (and a
// hidden panel keeps it until another window asks, as Qt on X11 reports its
// loss only a while after the hide), with a fake window manager that names
// the active window as the test sets it.
#include "OffscreenWindowNotices.h"
#include "OrvTest.h"
#include "PanelWindowParts.h"

#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Orv_ShellPlugin)

using namespace Orv;

namespace {

constexpr quintptr userWindow = 4242;
constexpr quintptr thirdWindow = 5151;

// The notices go first: the window asks for its shape as it is made.
struct Fixture : Orv::Testing::OffscreenWindowNotices,
                 Orv::Testing::PanelWindowParts,
                 PanelSurface::Listener {
    Fixture() {
        window.setListener(this);
        elsewhere.show();
    }
    void panelResignedKey() override { ++resigns; }
    void panelMoveEnded() override {}
    void panelDragged(const QRectF&) override {}
    void panelDragEnded() override {}

    // Qt reports the keyboard with the panel (`active`) or gone from it.
    void reportActive(bool active) {
        (active ? static_cast<QWindow&>(window) : elsewhere).requestActivate();
        QTRY_COMPARE(window.isActive(), active);
    }

    // Where Qt reports the keyboard when the panel loses it.
    QWindow elsewhere;
    int resigns = 0;
};

} // namespace

class PanelWindowKeyboardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // The panel was hidden and shown again at once: Qt reports the hide's
    // loss of the keyboard after the show, before the panel has it again.
    // Only a third window, one the user turned to, took it then. A busy
    // window manager can still name the panel itself at the show (it has not
    // handled the hide yet); what it names next is its handling of that hide.
    void aLateLossCountsOnlyForAThirdWindow_data() {
        QTest::addColumn<bool>("managerBehind"); // names the panel at the show
        QTest::addColumn<std::optional<quintptr>>("namedAtTheLoss");
        QTest::addColumn<int>("resigns");
        QTest::newRow("busy: the window the hide gave the keyboard back")
            << true << std::optional<quintptr>(userWindow) << 0;
        QTest::newRow("busy: none yet") << true << std::optional<quintptr>() << 0;
        QTest::newRow("busy: one the window manager picked")
            << true << std::optional<quintptr>(thirdWindow) << 0;
        QTest::newRow("the window named at the show")
            << false << std::optional<quintptr>(userWindow) << 0;
        QTest::newRow("none") << false << std::optional<quintptr>() << 0;
        QTest::newRow("a third window") << false << std::optional<quintptr>(thirdWindow) << 1;
    }
    void aLateLossCountsOnlyForAThirdWindow() {
        QFETCH(bool, managerBehind);
        QFETCH(std::optional<quintptr>, namedAtTheLoss);
        QFETCH(int, resigns);
        Fixture f;
        const quintptr self = f.window.winId();
        f.windows.setActiveWindow(userWindow);
        f.window.makeKeyAndOrderFront(1);
        f.reportActive(true);
        f.windows.setActiveWindow(self);
        f.window.orderOut();
        // The hide handed the keyboard back; a busy manager has yet to act.
        f.windows.setActiveWindow(managerBehind ? self : userWindow);
        f.window.makeKeyAndOrderFront(2);
        f.windows.setActiveWindow(namedAtTheLoss);
        f.reportActive(false);
        QCOMPARE(f.resigns, resigns);

        // Once the panel has had the keyboard, any loss counts.
        f.reportActive(true);
        f.windows.setActiveWindow(thirdWindow);
        f.reportActive(false);
        QCOMPARE(f.resigns, resigns + 1);
    }
};

ORV_GUI_TEST_MAIN(PanelWindowKeyboardTest)
#include "tst_PanelWindowKeyboard.moc"
