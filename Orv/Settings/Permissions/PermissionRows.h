// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Permission.h"
#include "Platform/PermissionStatus.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace Orv {

class PermissionService;
struct PermissionRowContent;

/// The Permissions pane's rows: the seven permissions in declaration order,
/// each as `PermissionRowContent` reads it for the service's current status
/// (not determined without one). Every status change redraws its row, from
/// wherever it came (a probe, a request, the service's polling).
/// `onboarding` makes the onboarding step's four rows instead.
///
/// Roles: `permissionID`, `title`, `systemImage`, `detail`, `status`
/// ("granted", "denied", "notDetermined"), `badge`, `buttonTitle` and
/// `hint` (empty for none). Main thread only.
class PermissionRows final : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings context's")

public:
    enum Role {
        PermissionIDRole = Qt::UserRole + 1,
        TitleRole,
        SystemImageRole,
        DetailRole,
        StatusRole,
        BadgeRole,
        ButtonTitleRole,
        HintRole
    };

    /// Rows over `service`, which must outlive them.
    explicit PermissionRows(PermissionService& service, QObject* parent = nullptr);
    /// The onboarding's rows over `service`: accessibility, full disk access,
    /// calendars and screen recording, in that order, as
    /// `PermissionRowContent::forOnboarding` reads them.
    static PermissionRows* onboarding(PermissionService& service, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Probes all seven permissions again.
    Q_INVOKABLE void refreshAll();
    /// The status button of row `row`: "Retry" (or "Grant") starts a request
    /// on a later turn and leaves it to run, its outcome reaching the row
    /// through the service. A row without a button, or out of range, does
    /// nothing.
    Q_INVOKABLE void pressButton(int row);

private:
    using Content = PermissionRowContent (*)(Permission, PermissionStatus);
    PermissionRows(PermissionService& service, std::vector<Permission> shown, Content describe,
                   QObject* parent);
    PermissionRowContent rowContent(int row) const;

    PermissionService& m_service;
    std::vector<Permission> m_shown;
    Content m_content;
};

} // namespace Orv
