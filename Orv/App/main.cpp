// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry: answers --help and --version, checks the display and
// that no other Orv runs on it, creates the application, the
// desktop's services and the delegate, binds the hot keys, then runs the one
// event loop, which finishes the launch on its first turn, until quit,
// SIGTERM or SIGINT, and ends with the delegate's termination.

#include "App/AppDelegate.h"
#include "App/AppLogging.h"
#include "App/CommandLine.h"
#include "App/LinuxAppPlatform.h"
#include "App/SingleInstance.h"
#include "Core/Async/UnixSignalWatcher.h"
#include "Core/Logging/Logging.h"
#include "Core/Process/ChildEnvironment.h"
#include "Platform/linux/HeapRetention.h"
#include "Shell/LaunchOptions.h"
#include "Shell/SceneGraph.h"

#include <QGuiApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <csignal>

namespace {

// The threads of the shared pool: the providers that search off the main
// thread at once (applications, files, clipboard, agents).
constexpr int maxPoolThreads = 4;

// Picks the Qt platform before QGuiApplication exists (Qt aborts without one).
// Returns false when there is no display to run on.
bool choosePlatform() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true; // chosen by the user or a test harness
    const bool hasX11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool isWayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
    if (isWayland) {
        qCWarning(Orv::lcApp).noquote() << QStringLiteral(
            "orv: this is a Wayland session: global hot keys, synthetic input and window "
            "control need X11 and work only with X11 (XWayland) windows");
    }
    if (hasX11) {
        // Orv's choice, not the user's: the programs Orv starts do not inherit it.
        Orv::setOwnEnvironmentVariable("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    return isWayland;
}

} // namespace

int main(int argc, char* argv[]) {
    Orv::limitHeapRetention();
    qSetMessagePattern(QString::fromLatin1(Orv::logMessagePattern));
    if (const std::optional<int> status = Orv::answerInformationRequest(argc, argv))
        return *status;
    if (!choosePlatform()) {
        qCWarning(Orv::lcApp, "orv: Orv needs an X11 display, and DISPLAY is not set");
        return 1;
    }
    // Before anything grabs a key: the first Orv keeps its hot keys.
    const std::unique_ptr<Orv::SingleInstance> instance =
        Orv::SingleInstance::acquire(qEnvironmentVariable("DISPLAY"));
    if (!instance) {
        qCWarning(Orv::lcApp, "Orv is already running");
        return 1;
    }

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("orv"));
    QGuiApplication::setDesktopFileName(QStringLiteral("orv"));
    // A background program: closing its last window never ends it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    Orv::chooseSceneGraph();
    // A keystroke hands each searching provider one task; threads beyond
    // those only keep their stacks and malloc arenas while Orv waits.
    QThreadPool::globalInstance()->setMaxThreadCount(
        std::min(QThread::idealThreadCount(), maxPoolThreads));

    Orv::LinuxAppPlatform platform;
    Orv::AppDelegate delegate(platform.services(), Orv::LaunchOptions::launchArguments());

    Orv::UnixSignalWatcher signalWatcher({SIGTERM, SIGINT});
    // exit(), not quit(): Qt 6's quit asks every window to close first and
    // gives up when one refuses, as the onboarding window does (closing it
    // only hides it); a signal must end Orv whatever is shown.
    QObject::connect(&signalWatcher, &Orv::UnixSignalWatcher::received, &app,
                     [] { QCoreApplication::exit(0); });

    // The hot keys are held before the rest of the launch: the panel, its
    // graphics and the features are made on the event loop's first turn (or
    // at once by a press that comes sooner).
    delegate.applicationWillFinishLaunching();
    QTimer::singleShot(0, &delegate, &Orv::AppDelegate::applicationDidFinishLaunching);
    const int status = QGuiApplication::exec();
    // Quit and the signals end the loop mid-turn: what the stores still hold
    // is written here.
    delegate.applicationWillTerminate();
    return status;
}
