// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Permissions/PermissionService.h"

#include "Core/Async/Async.h"
#include "Platform/PermissionProbe.h"
#include "Shell/ShellLogging.h"

#include <QPointer>

namespace Orv {

namespace {

// Keeps a cache of permission statuses read from the probe, asks for access and announces changes.
// The first read fills the cache silently; later refreshes and requests go through `store`, which
// signals only a new or different status. After a request the probe is read again, and that
// reading, not the request's answer, becomes the result. `openSettings` launches nothing: it
// refreshes the cache and starts a task that does so twice more. `canBeDenied` decides which
// denials `permissionStatus` passes on unchanged.
bool canBeDenied(Permission permission) {
    switch (permission) {
    case Permission::Accessibility:
    case Permission::FullDiskAccess:
    case Permission::ScreenRecording:
        return false;
    default:
        return true;
    }
}

// The name used in the request log lines.
QString storeName(Permission permission) {
    switch (permission) {
    case Permission::Calendars:
        return QStringLiteral("Calendars");
    case Permission::Reminders:
        return QStringLiteral("Reminders");
    case Permission::Contacts:
        return QStringLiteral("Contacts");
    default:
        return permissionId(permission);
    }
}

} // namespace

PermissionService::PermissionService(std::unique_ptr<PermissionProbe> probe, Clock& clock,
                                     QObject* parent)
    : QObject(parent)
    , m_probe(std::move(probe))
    , m_clock(clock) {
    Q_ASSERT(m_probe);
}

PermissionService::~PermissionService() {
    m_settingsRefreshTask.cancel();
}

const std::map<Permission, PermissionStatus>& PermissionService::statuses() const {
    probeOnce();
    return m_statuses;
}

PermissionStatus PermissionService::status(Permission permission) const {
    probeOnce();
    const auto found = m_statuses.find(permission);
    return found == m_statuses.end() ? PermissionStatus::NotDetermined : found->second;
}

void PermissionService::probeOnce() const {
    if (m_probed)
        return;
    // Set before the loop, so a status read made while probing does not start probing everything
    // again.
    m_probed = true;
    for (Permission permission : allPermissions)
        m_statuses[permission] = permissionStatus(permission);
}

void PermissionService::refreshAll() {
    if (!m_probed) {
        probeOnce();
        return;
    }
    for (Permission permission : allPermissions)
        store(permission, permissionStatus(permission));
}

PermissionStatus PermissionService::permissionStatus(Permission permission) const {
    const PermissionStatus status = m_probe->status(permission);
    // Accessibility reported as Denied becomes NotDetermined here, while a Contacts denial stays
    // Denied.
    if (status == PermissionStatus::Denied && !canBeDenied(permission))
        return PermissionStatus::NotDetermined;
    return status;
}

QCoro::Task<PermissionStatus> PermissionService::requestPermission(Permission permission) {
    switch (permission) {
    case Permission::FullDiskAccess:
        openSettings(permission);
        // Nothing is requested from the probe for this permission; the result is the cached status
        // after `openSettings`.
        co_return status(permission);
    case Permission::Calendars:
    case Permission::Reminders:
    case Permission::Contacts:
        co_return co_await requestWithDialog(permission);
    default:
        break;
    }
    // The service can be destroyed while the request is pending; the guarded pointer lets the
    // coroutine notice before it touches a member.
    QPointer<PermissionService> self(this);
    co_await m_probe->requestAccess(permission); // the answer is what the probe finds next
    if (!self)
        co_return PermissionStatus::NotDetermined;
    store(permission, permissionStatus(permission));
    co_return status(permission);
}

QCoro::Task<PermissionStatus> PermissionService::requestWithDialog(Permission permission) {
    if (permissionStatus(permission) == PermissionStatus::Denied) {
        // Asking again shows nothing once refused; only the settings can change it.
        store(permission, PermissionStatus::Denied);
        // Comes after the store so that listeners hear of the denial even when nothing was cached:
        // the refresh in here would then fill the cache silently.
        openSettings(permission);
        co_return PermissionStatus::Denied;
    }
    QPointer<PermissionService> self(this);
    const QString name = storeName(permission);
    qCInfo(lcPermissions).noquote()
        << (QStringLiteral("orv: requesting ") + name + QStringLiteral(" access"));
    const std::optional<QString> error = co_await m_probe->requestAccess(permission);
    if (!self)
        co_return PermissionStatus::NotDetermined;
    // An error is only logged; the probe's next reading still decides the result.
    if (error)
        qCWarning(lcPermissions).noquote() << (QStringLiteral("orv: ") + name +
                                               QStringLiteral(" access request failed: ") + *error);
    store(permission, permissionStatus(permission));
    if (status(permission) != PermissionStatus::Granted)
        openSettings(permission);
    co_return status(permission);
}

std::optional<QUrl> PermissionService::settingsURL(Permission permission) {
    const QUrl url(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?") +
                       permissionSettingsAnchor(permission),
                   QUrl::StrictMode);
    return url.isValid() ? std::optional(url) : std::nullopt;
}

void PermissionService::openSettings(Permission permission) {
    // Without a valid URL nothing happens, not even the refresh.
    if (!settingsURL(permission))
        return;
    refreshAll();
    // The link names a settings page of another system; no desktop opener knows
    // it, so it is never handed over: the permission rows tell the user what
    // to change.
    qCInfo(lcPermissions).noquote()
        << (QStringLiteral("orv: no settings page to open for the ") + permissionId(permission) +
            QStringLiteral(" permission; probing it again"));
    startSettingsRefresh();
}

void PermissionService::store(Permission permission, PermissionStatus status) {
    // An existing entry is left alone here, so the old status can still be compared: going from
    // NotDetermined to Granted signals once, a second Granted does not.
    const auto [entry, inserted] = m_statuses.try_emplace(permission, status);
    if (!inserted && entry->second == status)
        return;
    entry->second = status;
    Q_EMIT statusChanged(permission);
}

void PermissionService::startSettingsRefresh() {
    // A newer call replaces the waiting task, so repeated calls do not pile up refreshes and the
    // delays count from the latest one.
    m_settingsRefreshTask.cancel();
    QPointer<PermissionService> self(this);
    Clock* clock = &m_clock;
    m_settingsRefreshTask = startTask([self, clock](CancellationToken token) -> QCoro::Task<> {
        // The delays add up: the second starts only after the first refresh.
        for (const std::chrono::seconds delay : {firstSettingsReprobe, secondSettingsReprobe}) {
            co_await sleep(*clock, delay, token);
            // Checked after each wait, as a newer call or the destructor may have cancelled the
            // task meanwhile.
            if (token.isCancelled() || !self)
                co_return;
            self->refreshAll();
        }
    });
}

} // namespace Orv
