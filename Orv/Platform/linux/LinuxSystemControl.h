// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/SystemControl.h"
#include "Platform/linux/GSettingsTool.h"
#include "Platform/linux/SessionManagerClient.h"
#include "Platform/linux/UDisksEjector.h"

#include <QDBusConnection>

#include <functional>

namespace Orv {

class ColorSchemePreference;
class QuittableApplications;

/// The desktop's actions as a Linux desktop offers them:
/// - sleep and lock through logind on the system bus (`Suspend`, asking
///   polkit when it must; `LockSession` of Orv's session, `$XDG_SESSION_ID`,
///   else logind's "auto" session);
/// - log out, restart and shut down through the session manager
///   (`SessionManagerClient`), never by powering off behind its back;
/// - the trash emptied only once the user agreed: through the file
///   manager's own confirming call (`org.gnome.Nautilus.FileOperations2`'s
///   `EmptyTrash`, asking first) where one answers on the session bus, else
///   after `EmptyTrashConfirmation` said yes, deleting the home trash off the
///   main thread (`TrashFolder`);
/// - the colour scheme read from the desktop portal's preference (else, with
///   no portal, from the setting itself) and written to GNOME's
///   `org.gnome.desktop.interface color-scheme`, then noted to the
///   preference so Orv's own views follow;
/// - hidden files switched in the GTK 3 and GTK 4 file choosers' settings;
/// - disks ejected through UDisks2 (`UDisksEjector`);
/// - applications asked to quit through `QuittableApplications`.
/// Main thread only.
class LinuxSystemControl final : public SystemControl {
public:
    /// Asks the user whether the `itemCount` items of the trash may go for
    /// good; answers yes only on an explicit yes.
    using EmptyTrashConfirmation = std::function<QCoro::Task<bool>(qsizetype itemCount)>;

    /// Acts through logind and UDisks2 on `systemBus`, the session manager
    /// on `sessionBus`; reads the colour scheme from `colorScheme` and quits
    /// through `applications`. Both must outlive this object and every
    /// operation it started.
    LinuxSystemControl(QDBusConnection systemBus, QDBusConnection sessionBus,
                       ColorSchemePreference& colorScheme, QuittableApplications& applications);

    QCoro::Task<> suspend() override;
    QCoro::Task<> lockScreen() override;
    /// GNOME's media-keys `screensaver` setting, through `gsettings`; none
    /// on a desktop without it.
    QCoro::Task<std::optional<QString>> lockScreenShortcut() override;
    QCoro::Task<> logOut() override;
    QCoro::Task<> restart() override;
    QCoro::Task<> shutDown() override;
    QCoro::Task<> emptyTrash() override;
    QCoro::Task<> toggleDarkMode() override;
    QCoro::Task<> toggleHiddenFiles() override;
    QCoro::Task<> ejectAllDisks() override;
    QCoro::Task<> quitAllApplications() override;

    /// What asks the user before the trash is emptied without a file
    /// manager; without one, such a trash is left as it is.
    void setEmptyTrashConfirmation(EmptyTrashConfirmation confirmation);

private:
    QDBusConnection m_systemBus;
    QDBusConnection m_sessionBus;
    EmptyTrashConfirmation m_confirmEmptyTrash;
    ColorSchemePreference& m_colorScheme;
    QuittableApplications& m_applications;
    SessionManagerClient m_sessionManager;
    UDisksEjector m_ejector;
    GSettingsTool m_gsettings;
};

} // namespace Orv
