// SPDX-License-Identifier: GPL-3.0-or-later
// The process bench_PanelShow measures: it binds the launcher hot key and,
// with "panel", toggles the real launcher panel; with "plain", maps and
// unmaps a plain QWindow, the floor any Qt program pays. Prints
// "ready WINDOW-ID" once it waits for the first press. The panel draws with
// the program's scene graph: software unless QT_QUICK_BACKEND or
// QSG_RHI_BACKEND names another.
#include "Core/Async/Clock.h"
#include "Core/Commands/CommandAliasStore.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Settings/SettingsStore.h"
#include "Platform/linux/X11HotkeyGrabber.h"
#include "Platform/linux/X11KeyboardLayout.h"
#include "Platform/linux/X11Screens.h"
#include "Platform/linux/X11WindowSystem.h"
#include "Shell/Hotkeys/HotkeyEventHandler.h"
#include "Shell/Hotkeys/HotkeyManager.h"
#include "Shell/Panel/PanelController.h"
#include "Shell/Panel/PanelWindow.h"
#include "Shell/SceneGraph.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Orv_ShellPlugin)

using namespace Orv;

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    chooseSceneGraph();
    const bool plain = app.arguments().value(1) == QLatin1String("plain");

    X11KeyboardLayout layout;
    X11HotkeyGrabber grabber(layout);
    HotkeyEventHandler handler(grabber);
    HotkeyManager hotkeys(handler);
    X11Screens screens;
    X11WindowSystem windows;

    ContributionRegistry contributions;
    CommandRegistry commands;
    UsageRecorder usage(Clock::system());
    CommandAliasStore aliases;
    SettingsStore settings;
    std::unique_ptr<PanelController> controller;
    QWindow plainWindow;
    quintptr windowID = 0;
    HotkeyEventHandler::Action toggle;
    if (plain) {
        plainWindow.setFlags(Qt::Window | Qt::FramelessWindowHint);
        plainWindow.resize(680, 520);
        plainWindow.create();
        windowID = plainWindow.winId();
        toggle = [&](quint32 time) {
            if (plainWindow.isVisible()) {
                plainWindow.hide();
                return;
            }
            plainWindow.show();
            windows.activate(windowID, time);
        };
    } else {
        controller = std::make_unique<PanelController>(
            PanelController::Services{contributions,
                                      commands,
                                      usage,
                                      aliases,
                                      settings,
                                      Clock::system(),
                                      screens,
                                      nullptr,
                                      {}},
            [&](SearchModel& model, QSizeF size) {
                auto window = std::make_unique<PanelWindow>(model, size, screens, windows);
                windowID = window->winId();
                return window;
            });
        toggle = [&](quint32 time) { controller->togglePanel(time); };
    }
    if (hotkeys.registerHotkey(QStringLiteral("orv.launcher.toggle"), {49, 0x120000}, toggle)) {
        std::fprintf(stderr, "the launcher hot key is taken\n");
        return 1;
    }
    std::printf("ready %llu\n", static_cast<unsigned long long>(windowID));
    std::fflush(stdout);
    return QGuiApplication::exec();
}
