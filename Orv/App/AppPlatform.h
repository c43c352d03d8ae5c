// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Setup/AgentToolLocation.h"
#include "Platform/PermissionStatus.h"
#include "Utilities/Apps/AppIndexSources.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace Orv {

class AppWindows;
class BackgroundPixmaps;
class ApplicationLauncher;
class CalendarStore;
class ContactStore;
class Clipboard;
class Clock;
class ColorSchemePreference;
class CredentialProbe;
class DefaultApplications;
class DesktopIcons;
class FileIndex;
class FileManager;
class HotkeyGrabber;
class KeyTap;
class KeyboardLayout;
class LoginItemService;
class PasteKeystroke;
class PermissionProbe;
class ReminderStore;
class RunningApps;
class ScreenGrab;
class Screens;
class SystemControl;
class UpdateFramework;
class UserEventTime;
class Wifi;
class WindowSystem;

/// Everything `AppDelegate` takes from the desktop: the services it hands to
/// the features and its windows, and makers for the services it owns. The
/// program fills it with the X11, D-Bus and freedesktop implementations;
/// tests fill it with fakes. Windows are composed by factories in `App/`
/// (`LauncherPanelFactory`), not here.
///
/// Every reference must outlive the delegate. Made and read on the main thread.
struct AppPlatform {
    /// Times every delay, timeout and date of the run.
    Clock& clock;
    /// The monitors and the pointer, for placing the panel.
    Screens& screens;
    /// Keeps Orv's windows above, on every desktop, and hands them the keyboard.
    WindowSystem& windows;
    /// Pictures of the display, behind focus mode's overlays without a compositor.
    const ScreenGrab& screenGrab;
    /// Those overlays' pictures, shown by the display server as their background.
    BackgroundPixmaps& backgroundPixmaps;
    /// The desktop's system-wide hot keys.
    HotkeyGrabber& hotkeys;
    /// The keyboard's layout, which names the keys of combinations.
    const KeyboardLayout& keyboardLayout;
    /// The clipboard the commands copy to and the clipboard history reads.
    Clipboard& clipboard;
    /// Ctrl+V into the focused application, after a paste command wrote the
    /// clipboard.
    PasteKeystroke& pasteKeystroke;
    /// The running applications, listed, activated and quit.
    RunningApps& runningApps;
    /// The windows on screen and the frontmost application, moved and raised.
    AppWindows& appWindows;
    /// Starts installed applications.
    ApplicationLauncher& launcher;
    /// The time of the user's last key press.
    const UserEventTime& eventTime;
    /// Sleep, log out, dark mode and the other system commands.
    SystemControl& systemControl;
    /// The colour scheme the desktop asks for, which the "System" theme follows.
    ColorSchemePreference& colorScheme;
    /// The Wi-Fi switch.
    Wifi& wifi;
    /// The index of file names that file search asks.
    const FileIndex& fileIndex;
    /// Reveals files in the desktop's file manager.
    FileManager& fileManager;
    /// Whether Orv starts at sign-in.
    LoginItemService& loginItem;
    /// The user's calendars, read only.
    CalendarStore& calendarStore;
    /// The user's contacts, read only.
    ContactStore& contactStore;
    /// The applications the desktop opens content types with.
    const DefaultApplications& defaultApplications;
    /// The icon theme the views draw application and file icons from; shared
    /// with icon loads still running.
    std::shared_ptr<const DesktopIcons> icons;
    /// Where the installed applications are read from.
    AppIndexSources appSources;
    /// Where the `claude` tool is looked for.
    AgentToolLocation claudeLocation = AgentToolLocation::claude();
    /// Orv's own process id, never listed as a process to quit.
    qint64 ownPid = 0;
    /// Makes the probe of the privacy permissions (called once).
    std::function<std::unique_ptr<PermissionProbe>()> makePermissionProbe;
    /// Makes the probe of the `claude` login (called once).
    std::function<std::unique_ptr<CredentialProbe>()> makeCredentialProbe;
    /// Makes the store of the user's reminders (called once, at launch),
    /// whose access request asks through the callable it is handed.
    std::function<std::unique_ptr<ReminderStore>(
        std::function<QCoro::Task<PermissionStatus>()> requestPermission)>
        makeReminderStore;
    /// Makes the update framework (called once, with the panel).
    std::function<std::unique_ptr<UpdateFramework>()> makeUpdateFramework;
    /// Makes the stream of the session's key presses that typed snippet
    /// triggers are watched through (called once).
    std::function<std::unique_ptr<KeyTap>()> makeKeyTap;
    /// Writes `bytes` to standard output at once (the recording mode's line).
    std::function<void(const QByteArray& bytes)> writeStandardOutput;
};

} // namespace Orv
