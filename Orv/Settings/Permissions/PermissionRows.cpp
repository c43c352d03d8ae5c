// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Permissions/PermissionRows.h"

#include "Core/Async/Async.h"
#include "Settings/Permissions/PermissionRowContent.h"
#include "Shell/Permissions/PermissionService.h"

#include <QPointer>

#include <algorithm>
#include <iterator>
#include <utility>

namespace Orv {

// Shows a fixed list of permissions as a flat list model, with the texts and button of a row
// worked out afresh from the service whenever the view asks, so no status is stored here. The two
// public ways to make it share one private constructor and differ only in the permissions shown
// and the function that describes a row. A button press starts a request on the service, and its
// outcome comes back as `statusChanged`, which becomes `dataChanged` and makes the view read
// again.
PermissionRows::PermissionRows(PermissionService& service, QObject* parent)
    : PermissionRows(service, {allPermissions.begin(), allPermissions.end()},
                     &PermissionRowContent::of, parent) {}

// The caller gets a plain pointer: `parent` deletes the model, and without a parent the caller
// must.
PermissionRows* PermissionRows::onboarding(PermissionService& service, QObject* parent) {
    return new PermissionRows(service,
                              {Permission::Accessibility, Permission::FullDiskAccess,
                               Permission::Calendars, Permission::ScreenRecording},
                              &PermissionRowContent::forOnboarding, parent);
}

PermissionRows::PermissionRows(PermissionService& service, std::vector<Permission> shown,
                               Content describe, QObject* parent)
    : QAbstractListModel(parent)
    , m_service(service)
    , m_shown(std::move(shown))
    , m_content(describe) {
    connect(&m_service, &PermissionService::statusChanged, this, [this](Permission permission) {
        const auto found = std::find(m_shown.begin(), m_shown.end(), permission);
        // The service also reports permissions this list leaves out: a change of Reminders has no
        // row in the onboarding's four.
        if (found == m_shown.end())
            return;
        // The row is the permission's place in `m_shown`: Calendars is row 2 in the onboarding. No
        // roles are named, so the view rereads them all, as badge, button and hint can change
        // together.
        const QModelIndex changed = index(int(std::distance(m_shown.begin(), found)));
        Q_EMIT dataChanged(changed, changed);
    });
}

int PermissionRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_shown.size());
}

// `at` throws on a row out of range, so callers check the row first.
PermissionRowContent PermissionRows::rowContent(int row) const {
    const Permission permission = m_shown.at(std::size_t(row));
    return m_content(permission, m_service.status(permission));
}

QVariant PermissionRows::data(const QModelIndex& index, int role) const {
    // Also turns away an index of another model, and one past the last row, before `at` is
    // reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Permission permission = m_shown.at(std::size_t(index.row()));
    const PermissionStatus status = m_service.status(permission);
    const PermissionRowContent row = rowContent(index.row());
    switch (role) {
    case PermissionIDRole:
        return permissionId(permission);
    case TitleRole:
        return row.title;
    case SystemImageRole:
        return row.systemImage;
    case DetailRole:
        return row.detail;
    case StatusRole:
        return permissionStatusName(status);
    case BadgeRole:
        return row.badge;
    case ButtonTitleRole:
        return row.buttonTitle;
    case HintRole:
        return row.hint;
    default:
        return {};
    }
}

QHash<int, QByteArray> PermissionRows::roleNames() const {
    return {{PermissionIDRole, "permissionID"},
            {TitleRole, "title"},
            {SystemImageRole, "systemImage"},
            {DetailRole, "detail"},
            {StatusRole, "status"},
            {BadgeRole, "badge"},
            {ButtonTitleRole, "buttonTitle"},
            {HintRole, "hint"}};
}

void PermissionRows::refreshAll() {
    m_service.refreshAll();
}

void PermissionRows::pressButton(int row) {
    if (row < 0 || row >= rowCount())
        return;
    const Permission permission = m_shown.at(std::size_t(row));
    // The button is worked out from the status now, not from what the view last drew: if the
    // permission was granted in between, the press does nothing.
    switch (rowContent(row).button) {
    case PermissionButton::None:
        return;
    case PermissionButton::Request: {
        // Nobody waits for the answer: the row follows the service.
        const QPointer<PermissionService> service(&m_service);
        (void)startTask([service, permission](CancellationToken) -> QCoro::Task<> {
            // The task runs later and may find the service gone, which leaves the pointer null. It
            // captures nothing of the model, so the rows may go first.
            if (service)
                (void)co_await service->requestPermission(permission);
        });
        return;
    }
    }
}

} // namespace Orv
