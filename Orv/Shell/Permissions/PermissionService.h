// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/TaskHandle.h"
#include "Platform/Permission.h"
#include "Platform/PermissionStatus.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

namespace Orv {

class Clock;
class PermissionProbe;

/// The one place that knows what the desktop allows Orv for each
/// `Permission`: it keeps the last probed status of every permission, probes
/// again on request, asks where the desktop has a way to ask, and re-probes
/// a little later when the user was sent to change a setting by hand.
///
/// Nothing is probed until a status is first read or refreshed: the probes
/// ask the X server and the calendar and contact folders, which the start of
/// the program need not wait for.
///
/// One instance lives for the whole run; main thread only.
class PermissionService final : public QObject {
    Q_OBJECT
public:
    /// The delays of the re-probes after the settings were opened: 1 s after
    /// the opening, then 2 s more.
    static constexpr std::chrono::seconds firstSettingsReprobe{1};
    static constexpr std::chrono::seconds secondSettingsReprobe{2};

    /// Takes over `probe`, which probes every permission once, the first time
    /// a status is read. Re-probes wait on `clock`, which must outlive the
    /// service.
    PermissionService(std::unique_ptr<PermissionProbe> probe, Clock& clock,
                      QObject* parent = nullptr);
    ~PermissionService() override;

    /// The last known status of every permission.
    const std::map<Permission, PermissionStatus>& statuses() const;

    /// The last known status of `permission`; not determined without an entry.
    PermissionStatus status(Permission permission) const;

    /// Probes every permission, in the order of `allPermissions`, and stores
    /// each result (one `statusChanged` per status that changed; none when
    /// this is the first probe, whose statuses nobody has read yet).
    void refreshAll();

    /// Probes `permission` now without storing the result. Accessibility,
    /// full disk access and screen recording are never denied: without
    /// access they are not determined.
    PermissionStatus permissionStatus(Permission permission) const;

    /// Asks for `permission` in the way the desktop allows, stores its status
    /// afterwards and returns it. Where access is still missing afterwards,
    /// the settings are opened (`openSettings`). A denied calendars,
    /// reminders or contacts permission returns at once without asking.
    QCoro::Task<PermissionStatus> requestPermission(Permission permission);

    /// The system-settings link of `permission`'s privacy page.
    static std::optional<QUrl> settingsURL(Permission permission);

    /// Where access is still missing after a request: the user changes it
    /// by hand, so this probes again now, 1 s and 3 s later; calling again
    /// restarts that from zero. No desktop settings page changes what the
    /// Linux probes read, so nothing is opened (the permission rows say what
    /// to change instead); it logs one line.
    void openSettings(Permission permission);

    /// The latest re-probe task started by `openSettings` (kept when finished).
    TaskHandle<> settingsRefreshTask() const { return m_settingsRefreshTask; }

Q_SIGNALS:
    /// The stored status of `permission` changed.
    void statusChanged(Orv::Permission permission);

private:
    /// The first probe of every permission, unless it ran already.
    void probeOnce() const;
    void store(Permission permission, PermissionStatus status);
    void startSettingsRefresh();
    QCoro::Task<PermissionStatus> requestWithDialog(Permission permission);

    std::unique_ptr<PermissionProbe> m_probe;
    Clock& m_clock;
    // Filled by the first read, which may come through a const accessor.
    mutable std::map<Permission, PermissionStatus> m_statuses;
    mutable bool m_probed = false;
    TaskHandle<> m_settingsRefreshTask;
};

} // namespace Orv
