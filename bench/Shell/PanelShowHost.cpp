// SPDX-License-Identifier: GPL-3.0-or-later
// The process bench_PanelShow measures: it binds the launcher hot key and,
// with "panel", toggles the real launcher panel; with "plain", maps and
// unmaps a plain QWindow, the floor any Qt program pays. Prints
// "ready WINDOW-ID" once it waits for the first press. The panel draws with
// the program's scene graph: software unless QT_QUICK_BACKEND or
// QSG_RHI_BACKEND names another.
//
// With "launcher" and "claude" it composes the panel as orv does (the
// launcher's own view, the agent mode installed in the home it is given)
// and prints "frame" when the first frame after each show is on screen:
// "launcher" shows the launcher fresh, "claude" the mode of the agent
// "orv-claude", whose latest stored conversation holds 200 events, as the
// Claude hot key does. Either hides a shown panel.
#include "AgentMode/AgentModeInstall.h"
#include "AgentMode/AgentProvider.h"
#include "Agents/AgentsInstall.h"
#include "Agents/Sessions/JSONLSessionReader.h"
#include "Agents/WorkspaceCWD.h"
#include "App/LauncherPanelFactory.h"
#include "Conversation/ConversationServices.h"
#include "Core/Async/Clock.h"
#include "Core/Commands/CommandAliasStore.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Process/ProcessReaper.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Settings/SettingsStore.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "Platform/linux/LinuxClipboard.h"
#include "Platform/linux/X11HotkeyGrabber.h"
#include "Platform/linux/X11KeyboardLayout.h"
#include "Platform/linux/X11Screens.h"
#include "Platform/linux/X11WindowSystem.h"
#include "Platform/linux/XdgApplicationLauncher.h"
#include "Shell/Hotkeys/HotkeyEventHandler.h"
#include "Shell/Hotkeys/HotkeyManager.h"
#include "Shell/Panel/PanelController.h"
#include "Shell/Panel/PanelWindow.h"
#include "Shell/SceneGraph.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <atomic>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Orv_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)
Q_IMPORT_QML_PLUGIN(Orv_AgentModePlugin)

using namespace Orv;

namespace {

// Stores a conversation of `agent` of 200 events (100 prompts, each
// answered with a few lines) in the launcher's folder, the latest one.
bool storeConversation(SessionIndex& index, const Agent& agent) {
    const std::optional<WorkspaceCWD> cwd = WorkspaceCWD::launcherDefault();
    if (!cwd)
        return false;
    const QUuid id = QUuid::createUuid();
    const QString path = JSONLSessionReader::transcriptPath(id, *cwd);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (int turn = 0; turn < 100; ++turn) {
        const QByteArray stamp = start.addSecs(turn * 10).toString(Qt::ISODateWithMs).toUtf8();
        file.write(R"({"type":"user","timestamp":")" + stamp +
                   R"(","message":{"role":"user","content":"Question )" + QByteArray::number(turn) +
                   R"( about the build?"}})" + "\n");
        file.write(
            R"({"type":"assistant","timestamp":")" + stamp +
            R"(","message":{"content":[{"type":"text","text":"The **build** passes.\n\n- one\n- two\n\nSee `make test`."}]}})" +
            "\n");
    }
    index.setEntry(SessionIndex::sessionKey(id),
                   SessionIndexEntry{agent.id, agent.claudeAgentName, agent.displayName, start});
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    chooseSceneGraph();
    const QString mode = app.arguments().value(1);
    const bool plain = mode == QLatin1String("plain");
    const bool composed = mode == QLatin1String("launcher") || mode == QLatin1String("claude");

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
    const PanelController::Services services{contributions,   commands, usage,   aliases, settings,
                                             Clock::system(), screens,  nullptr, {}};
    std::unique_ptr<PanelController> controller;
    QWindow plainWindow;
    quintptr windowID = 0;
    HotkeyEventHandler::Action toggle;
    // What the composed panel works with, as in orv.
    LinuxClipboard clipboard;
    XdgApplicationLauncher applicationLauncher;
    ProcessReaper reaper;
    AgentServices agents;
    std::shared_ptr<AgentProvider> agentProvider;
    std::atomic_bool awaitingFrame = false;
    if (composed) {
        agents = installAgents();
        agentProvider = installAgentMode(
            contributions, commands, agents,
            AgentModeServices{clipboard, applicationLauncher, Clock::system(), reaper});
        const std::optional<Agent> claude = agentProvider->agent(QStringLiteral("orv-claude"));
        if (!claude || !storeConversation(*agents.sessionIndex, *claude)) {
            std::fprintf(stderr, "cannot store the conversation\n");
            return 1;
        }
        const LauncherPanelFactory factory(screens, windows, std::make_shared<FreedesktopIcons>());
        controller =
            std::make_unique<PanelController>(services, [&](SearchModel& model, QSizeF size) {
                auto window =
                    factory.makePanel(model, contributions, size, [&](QQmlEngine& engine) {
                        ConversationServices::install(engine, clipboard, Clock::system());
                    });
                auto* quick = dynamic_cast<QQuickWindow*>(window.get());
                windowID = quick->winId();
                QObject::connect(
                    quick, &QQuickWindow::frameSwapped, quick,
                    [&] {
                        if (awaitingFrame.exchange(false)) {
                            std::printf("frame\n");
                            std::fflush(stdout);
                        }
                    },
                    Qt::DirectConnection);
                return window;
            });
        agentProvider->setSearchModel(&controller->searchModel());
        const LauncherMode claudeMode = claudeLauncherMode(*agentProvider);
        toggle = [&, claudeMode, showsClaude = mode == QLatin1String("claude")](quint32 time) {
            if (controller->window().isVisible()) {
                controller->hidePanel();
                return;
            }
            awaitingFrame = true;
            if (showsClaude)
                controller->showPanel(claudeMode, time);
            else
                controller->showPanel(time);
        };
    } else if (plain) {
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
        controller =
            std::make_unique<PanelController>(services, [&](SearchModel& model, QSizeF size) {
                auto window = std::make_unique<PanelWindow>(model, size, screens, windows);
                windowID = window->winId();
                return window;
            });
        toggle = [&](quint32 time) { controller->togglePanel(time); };
    }
    // The Claude hot key shows the agent's mode, the launcher's the rest.
    const KeyCombo combo =
        mode == QLatin1String("claude") ? KeyCombo{49, 0x0A0000} : KeyCombo{49, 0x120000};
    if (hotkeys.registerHotkey(QStringLiteral("orv.launcher.toggle"), combo, toggle)) {
        std::fprintf(stderr, "the launcher hot key is taken\n");
        return 1;
    }
    std::printf("ready %llu\n", static_cast<unsigned long long>(windowID));
    std::fflush(stdout);
    return QGuiApplication::exec();
}
