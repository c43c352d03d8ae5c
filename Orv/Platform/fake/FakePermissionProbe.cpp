// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/fake/FakePermissionProbe.h"

#include "Core/Async/Async.h"

#include <numeric>

namespace Orv {

// Answers permission queries from maps that a test fills, and counts each query. A status set by
// hand holds until it is set again or a request for that permission replaces it with the prepared
// one, if any. Requests are logged when they start, but change the status only after the coroutine
// has yielded once.
PermissionStatus FakePermissionProbe::status(Permission permission) {
    ++m_probeCounts[permission];
    const auto found = m_statuses.find(permission);
    return found == m_statuses.end() ? PermissionStatus::NotDetermined : found->second;
}

QCoro::Task<std::optional<QString>> FakePermissionProbe::requestAccess(Permission permission) {
    m_requests.append(permission);
    co_await yieldOnce();
    // The change is applied even when `m_requestError` is set, so a request can fail and still
    // move the status. Without a prepared status the old one stays.
    if (const auto after = m_statusesAfterRequest.find(permission);
        after != m_statusesAfterRequest.end())
        m_statuses[permission] = after->second;
    co_return std::as_const(m_requestError);
}

void FakePermissionProbe::setStatus(Permission permission, PermissionStatus status) {
    m_statuses[permission] = status;
}

void FakePermissionProbe::setStatusAfterRequest(Permission permission, PermissionStatus status) {
    m_statusesAfterRequest[permission] = status;
}

int FakePermissionProbe::probeCount(Permission permission) const {
    const auto found = m_probeCounts.find(permission);
    return found == m_probeCounts.end() ? 0 : found->second;
}

int FakePermissionProbe::totalProbeCount() const {
    return std::accumulate(m_probeCounts.begin(), m_probeCounts.end(), 0,
                           [](int sum, const auto& entry) { return sum + entry.second; });
}

} // namespace Orv
