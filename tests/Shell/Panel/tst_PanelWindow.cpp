// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher panel on a real X server with a window manager: the hot key,
// the keyboard, the screens and the window's shape.
#include "Core/Search/SearchModel.h"
#include "Core/Storage/StoreFolder.h"
#include "OrvTest.h"
#include "Platform/linux/X11HotkeyGrabber.h"
#include "Platform/linux/X11KeyboardLayout.h"
#include "Platform/linux/X11Screens.h"
#include "Platform/linux/X11WindowSystem.h"
#include "SearchServices.h"
#include "Shell/Hotkeys/HotkeyEventHandler.h"
#include "Shell/Hotkeys/HotkeyManager.h"
#include "Shell/Panel/PanelController.h"
#include "Shell/Panel/PanelWindow.h"
#include "SplitMonitors.h"
#include "StoreFiles.h"
#include "X11TestClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Orv_ShellPlugin)

using namespace Orv;

namespace {

constexpr KeyCombo launcherCombo{49, 0x120000}; // Ctrl+Shift+Space

// The two halves of the 1280 × 800 Xvfb screen as monitors of their own.
const QRect leftMonitor(0, 0, 640, 800);
const QRect rightMonitor(640, 0, 640, 800);

// The panel, its controller and the launcher hot key, wired as the
// application wires them, over the real X11 implementations.
struct Launcher {
    explicit Launcher(const QStringList& arguments = {}) {
        controller = std::make_unique<PanelController>(
            PanelController::Services{services.contributions, services.commands, services.usage,
                                      services.aliases, services.settings, services.clock, screens,
                                      nullptr, arguments},
            [this](SearchModel& model, QSizeF size) {
                auto made = std::make_unique<PanelWindow>(model, size, screens, windows);
                window = made.get();
                return made;
            });
        const auto error =
            hotkeys.registerHotkey(QStringLiteral("orv.launcher.toggle"), launcherCombo,
                                   [this](quint32 time) { controller->togglePanel(time); });
        Q_ASSERT(!error);
    }
    ~Launcher() {
        hotkeys.unregisterAll();
        controller.reset();
        Orv::Testing::runPostedEvents();
    }

    // The panel's Qt rectangle.
    QRect panelRect() const { return window->geometry(); }
    QHash<QString, LauncherPanelPosition> positions() const {
        return services.settings.record().launcherPanelPositions;
    }

    Orv::Testing::SearchServices services;
    X11Screens screens;
    X11WindowSystem windows;
    X11KeyboardLayout layout;
    X11HotkeyGrabber grabber{layout};
    HotkeyEventHandler handler{grabber};
    HotkeyManager hotkeys{handler};
    PanelWindow* window = nullptr;
    std::unique_ptr<PanelController> controller;
};

} // namespace

class PanelWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(qGuiApp->nativeInterface<QNativeInterface::QX11Application>(),
                 "needs the X11 display of scripts/test.sh");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    void init() {
        m_environment = std::make_unique<Orv::Testing::StoreTestEnvironment>();
        m_layout = std::make_unique<X11KeyboardLayout>();
        m_user = std::make_unique<Orv::Testing::X11TestClient>(*m_layout);
    }
    void cleanup() {
        m_user.reset();
        m_layout.reset();
        m_environment.reset();
        Orv::Testing::joinMonitors();
    }

    void hotKeyShowsThePanelWithTheKeyboardOnThePointersMonitor_data() {
        QTest::addColumn<QRect>("monitor");
        QTest::newRow("left") << leftMonitor;
        QTest::newRow("right") << rightMonitor;
    }
    void hotKeyShowsThePanelWithTheKeyboardOnThePointersMonitor() {
        QFETCH(QRect, monitor);
        QVERIFY(Orv::Testing::splitIntoTwoMonitors());
        Launcher launcher;
        QTRY_COMPARE(launcher.screens.screens().size(), 2);

        // The user works in another program's window.
        m_user->openWindow(QRect(100, 100, 1000, 600));
        m_user->click(monitor.center());
        QTRY_COMPARE(m_user->inputFocus(), m_user->window());

        m_user->press(launcherCombo);
        QTRY_VERIFY(launcher.window->isVisible());
        QTRY_COMPARE(m_user->inputFocus(), xcb_window_t(launcher.window->winId()));
        QTRY_VERIFY(launcher.window->isActive());
        // Centred on its monitor; the panel is wider than the half screen, so
        // the window manager may keep its edge on screen. (While it frames
        // the window, Qt may report it at the frame's origin for a moment.)
        QTRY_VERIFY(monitor.contains(launcher.panelRect().center()));
        QTRY_COMPARE(launcher.panelRect().top(), 200);

        // The keyboard really is the panel's: typing reaches the query.
        m_user->type("AC01");
        m_user->type("AB02");
        QTRY_COMPARE(launcher.controller->searchModel().query(), QStringLiteral("ax"));

        // Hiding gives the keyboard back to the window that had it, and the
        // panel sees when it has arrived.
        m_user->press(launcherCombo);
        QTRY_VERIFY(!launcher.window->isVisible());
        QTRY_VERIFY(launcher.window->keyboardIsBack());
        QCOMPARE(m_user->inputFocus(), m_user->window());
        QCOMPARE(launcher.controller->searchModel().query(), QString());
    }

    // Where the keyboard is, as the window system tells it for a window the
    // user works in: there when the window or one inside it has it, not
    // while another window has it. (The keyboard put nowhere or on the
    // pointer's window is not a row: the window manager moves it on at once.)
    void keyboardIsFoundInTheWindowsBranch_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("inWorkedWindow");
        QTest::newRow("the window") << QStringLiteral("window") << true;
        QTest::newRow("a window inside it") << QStringLiteral("child") << true;
        QTest::newRow("another window") << QStringLiteral("other") << false;
    }
    void keyboardIsFoundInTheWindowsBranch() {
        QFETCH(QString, focus);
        QFETCH(bool, inWorkedWindow);
        X11WindowSystem windows;
        m_user->openWindow(QRect(100, 100, 400, 300));
        Orv::Testing::X11TestClient other(*m_layout);
        other.openWindow(QRect(600, 100, 400, 300));
        const QHash<QString, xcb_window_t> targets{
            {QStringLiteral("window"), m_user->window()},
            {QStringLiteral("child"), m_user->openChildWindow()},
            {QStringLiteral("other"), other.window()}};
        const xcb_window_t target = targets.value(focus);
        // The managed window holding the keyboard is the worked-in window
        // for its child too.
        const std::optional<quintptr> holder = inWorkedWindow ? m_user->window() : other.window();
        // The window manager may still be focusing a window it just mapped:
        // the answer counts when the keyboard was on the target before and
        // after it.
        QVERIFY(QTest::qWaitFor([&] {
            m_user->setInputFocus(target);
            return m_user->inputFocus() == target &&
                   windows.hasKeyboard(m_user->window()) == inWorkedWindow &&
                   windows.keyboardWindow() == holder && m_user->inputFocus() == target;
        }));
    }

    // A window manager names a newly focused window active only once it has
    // handled the change, and until then can name a window that is gone.
    // Hiding still gives the keyboard back to the window that had it, and
    // the panel sees it arrive (a paste waits for that).
    void theKeyboardGoesBackWhileTheActiveWindowNamesAGoneOne() {
        Launcher launcher;
        xcb_window_t gone = 0;
        {
            Orv::Testing::X11TestClient closed(*m_layout);
            closed.openWindow(QRect(200, 200, 300, 200));
            gone = closed.window();
        }
        m_user->openWindow(QRect(100, 100, 1000, 600));
        m_user->click(QPoint(600, 400));
        // Once the window manager has caught up, it leaves the name alone
        // until the next focus change: the panel's.
        QTRY_COMPARE(launcher.windows.activeWindow(), std::optional<quintptr>(m_user->window()));
        QCOMPARE(m_user->inputFocus(), m_user->window());
        m_user->nameActiveWindow(gone);

        m_user->press(launcherCombo);
        QTRY_VERIFY(launcher.window->isActive());
        m_user->press(launcherCombo);
        QTRY_VERIFY(!launcher.window->isVisible());
        QTRY_VERIFY(launcher.window->keyboardIsBack());
        QCOMPARE(m_user->inputFocus(), m_user->window());
    }

    // The window is the panel's full size, but only the drawn panel at its
    // top takes clicks: the rest belongs to the windows underneath.
    void clickBelowTheDrawnPanelReachesTheWindowUnderneath() {
        Launcher launcher;
        m_user->openWindow(QRect(0, 0, 1280, 800));
        m_user->click(QPoint(640, 700));
        QTRY_COMPARE(m_user->inputFocus(), m_user->window());
        // The window manager hands the focusing click on; count from here.
        QTRY_COMPARE(m_user->buttonPresses(), 1);
        const int clicksBefore = 1;

        m_user->press(launcherCombo);
        QTRY_COMPARE(m_user->inputFocus(), xcb_window_t(launcher.window->winId()));
        // Centred, 200 from the top. While the window manager frames the
        // window, Qt may report it at the frame's origin for a moment.
        QTRY_COMPARE(launcher.panelRect(), QRect(300, 200, 680, 520));
        const QRect panel = launcher.panelRect();

        // On the drawn panel: the panel's, and it keeps the keyboard. The
        // shape follows the window's size as the server confirms it, and the
        // window manager reshapes its frame after that: on a loaded machine
        // both may come a little after the focus, so wait for the server.
        const xcb_window_t panelWindow = launcher.window->winId();
        const QPoint onPanel = panel.topLeft() + QPoint(340, 30);
        QTRY_COMPARE(m_user->windowAt(onPanel), panelWindow);
        m_user->click(onPanel);
        m_user->sync();
        QTest::qWait(50);
        QCOMPARE(m_user->buttonPresses(), clicksBefore);
        QVERIFY(launcher.window->isVisible());

        // Just below it, inside the window's rectangle: the other window's.
        const int drawn = launcher.window->rootObject()->property("panelHeight").toInt();
        QVERIFY(drawn > 40 && drawn < 500);
        const QPoint belowPanel = panel.topLeft() + QPoint(340, drawn + 10);
        QTRY_COMPARE(m_user->windowAt(belowPanel), m_user->window());
        m_user->click(belowPanel);
        QTRY_COMPARE(m_user->buttonPresses(), clicksBefore + 1);
        // That window took the keyboard, so the panel went away.
        QTRY_VERIFY(!launcher.window->isVisible());
    }

    // Placing the panel is not the user's choice: a remembered place that
    // lies off screen is used clamped and stays as it was stored.
    void placementsLeaveTheRememberedPositionAlone() {
        Launcher launcher;
        const QString key = QStringLiteral("frame-0-0-1280x800");
        launcher.services.settings.updateRecord([&](SettingsRecord& record) {
            record.launcherPanelPositions.insert(key, {-5000, 100});
        });
        m_user->press(launcherCombo);
        QTRY_VERIFY(launcher.window->isActive());
        QTRY_COMPARE(launcher.panelRect().topLeft(), QPoint(0, 800 - 100 - 520));
        // Let every configure event of the placement arrive.
        m_user->sync();
        QTest::qWait(100);
        QCOMPARE(launcher.positions().value(key), (LauncherPanelPosition{-5000, 100}));
    }

    // Dragged by its handle, the panel snaps to the screen's centre line and
    // top guide; the snapped origin, or the panel's own off the guides, is
    // remembered, and the guide windows go when the button is released.
    void dragByTheHandleSnapsAndIsRemembered() {
        Launcher launcher;
        const QString key = QStringLiteral("frame-0-0-1280x800");
        m_user->press(launcherCombo);
        QTRY_VERIFY(launcher.window->isActive());
        QTRY_COMPARE(launcher.panelRect().topLeft(), QPoint(300, 200));
        QTRY_COMPARE(m_user->windowAt(QPoint(640, 207)), xcb_window_t(launcher.window->winId()));

        // Off every guide: its own origin.
        drag(QPoint(640, 207), QPoint(200, 50));
        QTRY_COMPARE(launcher.panelRect().topLeft(), QPoint(500, 250));
        QCOMPARE(launcher.positions().value(key), (LauncherPanelPosition{500, 30}));
        QVERIFY(!launcher.window->verticalGuide() ||
                !launcher.window->verticalGuide()->isVisible());

        // Within reach of the centre line and the top guide: snapped.
        m_user->movePointer(QPoint(840, 257));
        m_user->button(true);
        auto release = qScopeGuard([this] { m_user->button(false); });
        for (int step = 1; step <= 5; ++step)
            m_user->movePointer(QPoint(840 - 38 * step, 257 - 9 * step));
        QTRY_COMPARE(launcher.panelRect().topLeft(), QPoint(300, 200));
        QTRY_VERIFY(launcher.window->verticalGuide() &&
                    launcher.window->verticalGuide()->isVisible());
        QVERIFY(launcher.window->horizontalGuide()->isVisible());
        QCOMPARE(launcher.window->verticalGuide()->geometry(), QRect(639, 0, 1, 800));
        QCOMPARE(launcher.window->horizontalGuide()->geometry(), QRect(0, 199, 1280, 1));
        release.dismiss();
        m_user->button(false);
        QTRY_VERIFY(!launcher.window->verticalGuide()->isVisible());
        QVERIFY(!launcher.window->horizontalGuide()->isVisible());

        Orv::Testing::finishTurnAndWrites();
        const QJsonObject stored =
            QJsonDocument::fromJson(
                Orv::Testing::readFileBytes(StoreFolder::filePath(u"settings.json")))
                .object();
        QCOMPARE(stored.value(u"launcherPanelPositions").toObject().value(key),
                 QJsonValue(QJsonObject{{QStringLiteral("x"), 300}, {QStringLiteral("y"), 80}}));
    }

private:
    // Presses at `from`, moves by `by` in steps and releases.
    void drag(QPoint from, QPoint by) {
        m_user->movePointer(from);
        m_user->button(true);
        for (int step = 1; step <= 5; ++step)
            m_user->movePointer(from + by * step / 5);
        m_user->button(false);
    }

    std::unique_ptr<Orv::Testing::StoreTestEnvironment> m_environment;
    std::unique_ptr<X11KeyboardLayout> m_layout;
    std::unique_ptr<Orv::Testing::X11TestClient> m_user;
};

ORV_GUI_TEST_MAIN(PanelWindowTest)
#include "tst_PanelWindow.moc"
