// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Extensions/ExtensionSwitches.h"

#include "Core/Settings/SettingsStore.h"
#include "Settings/Extensions/ExtensionToggle.h"

namespace Orv {

ExtensionSwitches::ExtensionSwitches(SettingsStore& store, QObject* parent)
    : QAbstractListModel(parent)
    , m_store(store) {
    connect(&m_store, &SettingsStore::recordChanged, this, [this] {
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0), index(rowCount() - 1), {SwitchedOnRole});
    });
}

int ExtensionSwitches::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(extensionToggles().size());
}

QVariant ExtensionSwitches::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ExtensionToggle& toggle = extensionToggles().at(index.row());
    switch (role) {
    case ProviderIDRole:
        return toggle.id;
    case LabelRole:
        return toggle.label;
    case DetailRole:
        return toggle.detail;
    case SystemImageRole:
        return toggle.systemImage;
    case SwitchedOnRole:
        return !m_store.record().disabledProviderIDs.contains(toggle.id);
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
    const QString& id = extensionToggles().at(row).id;
    m_store.updateRecord([&](SettingsRecord& record) {
        if (enabled)
            record.disabledProviderIDs.remove(id);
        else
            record.disabledProviderIDs.insert(id);
    });
}

} // namespace Orv
