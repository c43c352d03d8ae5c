// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/LinuxAppPlatform.h"

#include "Core/Async/SystemClock.h"
#include "Platform/Processes/RunningAppsQuittableApplications.h"
#include "Platform/linux/FreedesktopFileManager.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "Platform/linux/LinuxClipboard.h"
#include "Platform/linux/LinuxPermissionProbe.h"
#include "Platform/linux/LinuxSystemControl.h"
#include "Platform/linux/LinuxUpdateFramework.h"
#include "Platform/linux/NetworkManagerWifi.h"
#include "Platform/linux/PlocateFileIndex.h"
#include "Platform/linux/PortalColorSchemePreference.h"
#include "Platform/linux/ProcProcessReader.h"
#include "Platform/linux/SecretServiceCredentialProbe.h"
#include "Platform/linux/VcardContactStore.h"
#include "Platform/linux/VdirCalendarStore.h"
#include "Platform/linux/VdirFolders.h"
#include "Platform/linux/VdirListing.h"
#include "Platform/linux/VtodoReminderStore.h"
#include "Platform/linux/X11BackgroundPixmaps.h"
#include "Platform/linux/X11HotkeyGrabber.h"
#include "Platform/linux/X11KeyboardLayout.h"
#include "Platform/linux/X11PasteKeystroke.h"
#include "Platform/linux/X11RecordKeyTap.h"
#include "Platform/linux/X11RunningApps.h"
#include "Platform/linux/X11ScreenGrab.h"
#include "Platform/linux/X11Screens.h"
#include "Platform/linux/X11UnmanagedMoves.h"
#include "Platform/linux/X11UserEventTime.h"
#include "Platform/linux/X11WindowSystem.h"
#include "Platform/linux/XdgApplicationLauncher.h"
#include "Platform/linux/XdgAutostartLoginItem.h"
#include "Platform/linux/XdgDefaultApplications.h"
#include "Shell/Confirmation/ConfirmationWindow.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>

#include <cstdio>

namespace Orv {

namespace {

// Orv's own desktop entry, built into the program.
QByteArray ownDesktopEntry() {
    QFile file(QStringLiteral(":/orv/orv.desktop"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Declared in the order they depend on each other, so they are destroyed the
// other way round.
struct LinuxAppPlatform::Parts {
    SystemClock clock;
    X11KeyboardLayout layout;
    X11HotkeyGrabber hotkeys{layout};
    X11Screens screens;
    X11WindowSystem windows;
    X11ScreenGrab screenGrab;
    X11BackgroundPixmaps backgroundPixmaps;
    X11UserEventTime eventTime;
    // Focus mode's overlays move on and off the screens without a round trip.
    X11UnmanagedMoves unmanagedMoves;
    LinuxClipboard clipboard;
    X11PasteKeystroke pasteKeystroke{layout, windows};
    ProcProcessReader processes;
    X11RunningApps runningApps{processes, &screens, clock};
    XdgApplicationLauncher launcher;
    // The buses are the ones in the environment: a test hands its own.
    PortalColorSchemePreference colorScheme{QDBusConnection::sessionBus()};
    RunningAppsQuittableApplications quittable{runningApps};
    LinuxSystemControl systemControl{QDBusConnection::systemBus(), QDBusConnection::sessionBus(),
                                     colorScheme, quittable};
    NetworkManagerWifi wifi{QDBusConnection::systemBus()};
    PlocateFileIndex fileIndex;
    FreedesktopFileManager fileManager{QDBusConnection::sessionBus()};
    // Starts the program running now, wherever it was installed.
    XdgAutostartLoginItem loginItem{XdgAutostartLoginItem::defaultEntryPath(), ownDesktopEntry(),
                                    QCoreApplication::applicationFilePath()};
    // The icon theme, read once; shared with icon loads still running.
    std::shared_ptr<const DesktopIcons> icons = std::make_shared<FreedesktopIcons>();
    // One listing and watch of the calendar folders for the calendar and the
    // reminders, which read the same files.
    std::shared_ptr<VdirListing> calendarFiles =
        std::make_shared<VdirListing>(vdirCalendarsFolder(), QStringLiteral("ics"));
    VdirCalendarStore calendarStore{calendarFiles, clock};
    VcardContactStore contactStore{vdirContactsFolder()};
    XdgDefaultApplications defaultApplications;
};

LinuxAppPlatform::LinuxAppPlatform()
    : m_parts(std::make_unique<Parts>()) {
    m_parts->systemControl.setEmptyTrashConfirmation(&ConfirmationWindow::askToEmptyTrash);
}

LinuxAppPlatform::~LinuxAppPlatform() = default;

AppPlatform LinuxAppPlatform::services() {
    Parts& parts = *m_parts;
    return AppPlatform{
        .clock = parts.clock,
        .screens = parts.screens,
        .windows = parts.windows,
        .screenGrab = parts.screenGrab,
        .backgroundPixmaps = parts.backgroundPixmaps,
        .hotkeys = parts.hotkeys,
        .keyboardLayout = parts.layout,
        .clipboard = parts.clipboard,
        .pasteKeystroke = parts.pasteKeystroke,
        .runningApps = parts.runningApps,
        .appWindows = parts.runningApps,
        .launcher = parts.launcher,
        .eventTime = parts.eventTime,
        .systemControl = parts.systemControl,
        .colorScheme = parts.colorScheme,
        .wifi = parts.wifi,
        .fileIndex = parts.fileIndex,
        .fileManager = parts.fileManager,
        .loginItem = parts.loginItem,
        .calendarStore = parts.calendarStore,
        .contactStore = parts.contactStore,
        .defaultApplications = parts.defaultApplications,
        .icons = parts.icons,
        .appSources = AppIndexSources::fromEnvironment(),
        .claudeLocation = AgentToolLocation::claude(),
        .ownPid = QCoreApplication::applicationPid(),
        .makePermissionProbe = [] { return std::make_unique<LinuxPermissionProbe>(); },
        .makeCredentialProbe = [] { return std::make_unique<SecretServiceCredentialProbe>(); },
        .makeReminderStore =
            [listing = parts.calendarFiles, &clock = parts.clock](
                VtodoReminderStore::Request requestPermission) -> std::unique_ptr<ReminderStore> {
            // The reminders are the VTODOs of the calendar collections.
            return std::make_unique<VtodoReminderStore>(listing, std::move(requestPermission),
                                                        clock);
        },
        .makeUpdateFramework = [] { return std::make_unique<LinuxUpdateFramework>(); },
        .makeKeyTap = [] { return std::make_unique<X11RecordKeyTap>(); },
        .writeStandardOutput =
            [](const QByteArray& bytes) {
                // A harness reads this through a pipe: it must not wait in a buffer.
                std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
                std::fflush(stdout);
            },
    };
}

} // namespace Orv
