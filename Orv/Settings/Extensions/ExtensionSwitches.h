// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class ContributionRegistry;
class SettingsStore;

/// The Extensions pane's switches: one row per provider whose feature placed
/// it with a switch (`ContributionRegistry::switchedProviderIDs`, in that
/// order), on exactly when the provider is not in the settings'
/// `disabledProviderIDs`. The features register their switches at launch,
/// before any view reads the rows. Follows every change of the record,
/// wherever it was made; writes through `SettingsStore::updateRecord`, so a
/// switch set to the value it has writes nothing, and ids no switch knows
/// stay.
///
/// Roles: `providerID`, `label`, `detail`, `systemImage` (strings) and
/// `switchedOn` (bool). Main thread only.
class ExtensionSwitches final : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings context's")

public:
    enum Role {
        ProviderIDRole = Qt::UserRole + 1,
        LabelRole,
        DetailRole,
        SystemImageRole,
        SwitchedOnRole
    };

    /// Switches over `store`, of the providers of `contributions`; both must
    /// outlive them.
    ExtensionSwitches(SettingsStore& store, const ContributionRegistry& contributions,
                      QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Turns the provider of row `row` on or off for root searches. A row
    /// out of range does nothing.
    Q_INVOKABLE void setEnabled(int row, bool enabled);

private:
    SettingsStore& m_store;
    const ContributionRegistry& m_contributions;
};

} // namespace Orv
