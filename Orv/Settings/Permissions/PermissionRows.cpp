// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Permissions/PermissionRows.h"

#include "Core/Async/Async.h"
#include "Settings/Permissions/PermissionRowContent.h"
#include "Shell/Permissions/PermissionService.h"

#include <QPointer>

#include <algorithm>
#include <iterator>

namespace Orv {

PermissionRows::PermissionRows(PermissionService& service, QObject* parent)
    : QAbstractListModel(parent)
    , m_service(service) {
    connect(&m_service, &PermissionService::statusChanged, this, [this](Permission permission) {
        const auto found = std::find(allPermissions.begin(), allPermissions.end(), permission);
        if (found == allPermissions.end())
            return;
        const QModelIndex changed = index(int(std::distance(allPermissions.begin(), found)));
        Q_EMIT dataChanged(changed, changed);
    });
}

int PermissionRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(allPermissions.size());
}

QVariant PermissionRows::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Permission permission = allPermissions.at(std::size_t(index.row()));
    const PermissionStatus status = m_service.status(permission);
    const PermissionRowContent row = PermissionRowContent::of(permission, status);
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
    const Permission permission = allPermissions.at(std::size_t(row));
    switch (PermissionRowContent::of(permission, m_service.status(permission)).button) {
    case PermissionButton::None:
        return;
    case PermissionButton::OpenSettings:
        m_service.openSettings(permission);
        return;
    case PermissionButton::Retry: {
        // Nobody waits for the answer: the row follows the service.
        const QPointer<PermissionService> service(&m_service);
        (void)startTask([service, permission](CancellationToken) -> QCoro::Task<> {
            if (service)
                (void)co_await service->requestPermission(permission);
        });
        return;
    }
    }
}

} // namespace Orv
