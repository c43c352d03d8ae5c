// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Settings/Panel/SettingsPanelRowData.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `SettingsPanelRowData` the QML value type `settingsPanelRowData`, the
/// typed value `SettingsPanelView` reads from a result's `rowData`.
struct SettingsPanelRowDataQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::SettingsPanelRowData)
    QML_VALUE_TYPE(settingsPanelRowData)
};

} // namespace Orv
