// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Extensions/ExtensionSwitches.h"

#include "Core/Search/ContributionRegistry.h"
#include "Core/Settings/SettingsStore.h"

namespace Orv {

// Presents the switchable providers as list rows without keeping any copy: ids and texts come from
// the contribution registry and the on state from the settings record at each read. A switch
// writes only to the store, whose change signal then makes the views read the rows again. Rows
// follow the registry's order.
ExtensionSwitches::ExtensionSwitches(SettingsStore& store,
                                     const ContributionRegistry& contributions, QObject* parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_contributions(contributions) {
    connect(&m_store, &SettingsStore::recordChanged, this, [this] {
        // The signal does not say what changed, so the state of all rows is reported. Without rows
        // there is no valid first or last index to name.
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0), index(rowCount() - 1), {SwitchedOnRole});
    });
}

int ExtensionSwitches::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_contributions.switchedProviderIDs().size());
}

QVariant ExtensionSwitches::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString id = m_contributions.switchedProviderIDs().at(index.row());
    // Relies on every id in `switchedProviderIDs` having a placement that carries a switch.
    const ProviderSwitch providerSwitch = *m_contributions.placement(id).providerSwitch;
    switch (role) {
    case ProviderIDRole:
        return id;
    case LabelRole:
        return providerSwitch.title;
    case DetailRole:
        return providerSwitch.detail;
    case SystemImageRole:
        return providerSwitch.symbol;
    case SwitchedOnRole:
        // The record lists what is off, so a provider it does not mention is on.
        return !m_store.record().disabledProviderIDs.contains(id);
    default:
        return {};
    }
}

QHash<int, QByteArray> ExtensionSwitches::roleNames() const {
    return {{ProviderIDRole, "providerID"},
            {LabelRole, "label"},
            {DetailRole, "detail"},
            {SystemImageRole, "systemImage"},
            {SwitchedOnRole, "switchedOn"}};
}

void ExtensionSwitches::setEnabled(int row, bool enabled) {
    if (row < 0 || row >= rowCount())
        return;
    const QString id = m_contributions.switchedProviderIDs().at(row);
    m_store.updateRecord([&](SettingsRecord& record) {
        if (enabled)
            record.disabledProviderIDs.remove(id);
        else
            record.disabledProviderIDs.insert(id);
    });
}

} // namespace Orv
