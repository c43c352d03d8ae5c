// SPDX-License-Identifier: GPL-3.0-or-later
// Composition root: checks the display, creates the application and runs the
// one event loop until quit, SIGTERM or SIGINT.

#include "Agents/ClaudeLoginService.h"
#include "Core/Async/UnixSignalWatcher.h"
#include "Core/Logging/Logging.h"
#include "Core/Process/ChildEnvironment.h"
#include "Core/Storage/JsonFileStore.h"
#include "Platform/linux/SecretServiceCredentialProbe.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <csignal>
#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcApp, "orv.app")

// Picks the Qt platform before QGuiApplication exists (Qt aborts without one).
// Returns false when there is no display to run on.
bool choosePlatform() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true; // chosen by the user or a test harness
    const bool hasX11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool isWayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
    if (isWayland) {
        qCWarning(lcApp).noquote() << QStringLiteral(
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
    qSetMessagePattern(QString::fromLatin1(Orv::logMessagePattern));
    if (!choosePlatform()) {
        qCWarning(lcApp, "orv: Orv needs an X11 display, and DISPLAY is not set");
        return 1;
    }

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("orv"));
    QGuiApplication::setDesktopFileName(QStringLiteral("orv"));
    // A background program: closing its last window never ends it.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    // Whether the claude tool is installed and logged in, for onboarding and
    // the settings; one for the whole run, refreshed as it is made.
    Orv::ClaudeLoginService claudeLogin(std::make_unique<Orv::SecretServiceCredentialProbe>());

    Orv::UnixSignalWatcher signalWatcher({SIGTERM, SIGINT});
    QObject::connect(&signalWatcher, &Orv::UnixSignalWatcher::received, &app,
                     [] { QCoreApplication::quit(); });

    const int status = QGuiApplication::exec();
    // Quit and the signals end the loop mid-turn: write what the stores still hold.
    Orv::JsonFileStore::flushAllAndWait();
    return status;
}
