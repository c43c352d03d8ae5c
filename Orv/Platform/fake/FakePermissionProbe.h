// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/PermissionProbe.h"

#include <QList>

#include <map>

namespace Orv {

/// An in-memory permission probe for tests. Every permission starts not
/// determined; a request answers on a later turn of the event loop, like a
/// consent dialog would, and may change the status it reports. Main thread only.
class FakePermissionProbe final : public PermissionProbe {
public:
    PermissionStatus status(Permission permission) override;
    QCoro::Task<std::optional<QString>> requestAccess(Permission permission) override;

    /// Sets what `status` reports for `permission`.
    void setStatus(Permission permission, PermissionStatus status);
    /// Makes a request for `permission` change its status to `status`.
    void setStatusAfterRequest(Permission permission, PermissionStatus status);
    /// Makes every request fail with `error` (or succeed with none).
    void setRequestError(std::optional<QString> error) { m_requestError = std::move(error); }

    /// How often `status` was asked for `permission`.
    int probeCount(Permission permission) const;
    /// How often `status` was asked, over all permissions.
    int totalProbeCount() const;
    /// The permissions requested so far, oldest first.
    const QList<Permission>& requests() const { return m_requests; }

private:
    std::map<Permission, PermissionStatus> m_statuses;
    std::map<Permission, PermissionStatus> m_statusesAfterRequest;
    std::map<Permission, int> m_probeCounts;
    std::optional<QString> m_requestError;
    QList<Permission> m_requests;
};

} // namespace Orv
