// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher panel on a real X server with a window manager: the hot key,
// the keyboard, the screens and the window's shape.
#include "Core/Search/SearchModel.h"
#include "OrvTest.h"
#include "Platform/linux/X11HotkeyGrabber.h"
#include "Platform/linux/X11KeyboardLayout.h"
#include "Platform/linux/X11Screens.h"
#include "Platform/linux/X11WindowSystem.h"
#include "SearchServices.h"
#include "Shell/HotkeyEventHandler.h"
#include "Shell/HotkeyManager.h"
#include "Shell/PanelController.h"
#include "Shell/PanelWindow.h"
#include "StoreFiles.h"
#include "X11TestClient.h"

#include <QProcess>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Orv_ShellPlugin)

using namespace Orv;

namespace {

constexpr KeyCombo launcherCombo{49, 0x120000}; // Ctrl+Shift+Space

// The two halves of the 1280 × 800 Xvfb screen as monitors of their own.
const QRect leftMonitor(0, 0, 640, 800);
const QRect rightMonitor(640, 0, 640, 800);

bool xrandr(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xrandr"), arguments);
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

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
        xrandr({QStringLiteral("--delmonitor"), QStringLiteral("orv-left")});
        xrandr({QStringLiteral("--delmonitor"), QStringLiteral("orv-right")});
    }

    void hotKeyShowsThePanelWithTheKeyboardOnThePointersMonitor_data() {
        QTest::addColumn<QRect>("monitor");
        QTest::newRow("left") << leftMonitor;
        QTest::newRow("right") << rightMonitor;
    }
    void hotKeyShowsThePanelWithTheKeyboardOnThePointersMonitor() {
        QFETCH(QRect, monitor);
        QVERIFY(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("orv-left"),
                        QStringLiteral("640/169x800/211+0+0"), QStringLiteral("screen")}));
        QVERIFY(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("orv-right"),
                        QStringLiteral("640/169x800/211+640+0"), QStringLiteral("none")}));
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
        // the window manager may keep its edge on screen.
        QVERIFY(monitor.contains(launcher.panelRect().center()));
        QCOMPARE(launcher.panelRect().top(), 200);

        // The keyboard really is the panel's: typing reaches the query.
        m_user->type("AC01");
        m_user->type("AB02");
        QTRY_COMPARE(launcher.controller->searchModel().query(), QStringLiteral("ax"));

        // Hiding gives the keyboard back to the window that had it.
        m_user->press(launcherCombo);
        QTRY_VERIFY(!launcher.window->isVisible());
        QTRY_COMPARE(m_user->inputFocus(), m_user->window());
        QCOMPARE(launcher.controller->searchModel().query(), QString());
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
        const QRect panel = launcher.panelRect();
        QCOMPARE(panel.size(), QSize(680, 520));

        // On the drawn panel: the panel's, and it keeps the keyboard.
        m_user->click(panel.topLeft() + QPoint(340, 30));
        m_user->sync();
        QTest::qWait(50);
        QCOMPARE(m_user->buttonPresses(), clicksBefore);
        QVERIFY(launcher.window->isVisible());

        // Just below it, inside the window's rectangle: the other window's.
        m_user->click(panel.topLeft() + QPoint(340, 64 + 10));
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
        QCOMPARE(launcher.panelRect().topLeft(), QPoint(0, 800 - 100 - 520));
        // Let every configure event of the placement arrive.
        m_user->sync();
        QTest::qWait(100);
        QCOMPARE(launcher.positions().value(key), (LauncherPanelPosition{-5000, 100}));
    }

private:
    std::unique_ptr<Orv::Testing::StoreTestEnvironment> m_environment;
    std::unique_ptr<X11KeyboardLayout> m_layout;
    std::unique_ptr<Orv::Testing::X11TestClient> m_user;
};

ORV_GUI_TEST_MAIN(PanelWindowTest)
#include "tst_PanelWindow.moc"
