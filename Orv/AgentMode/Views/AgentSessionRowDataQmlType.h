// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Results/AgentSessionRowData.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `AgentSessionRowData` the QML value type `agentSessionRowData`, the typed value
/// its row reads from a result's `rowData`.
struct AgentSessionRowDataQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::AgentSessionRowData)
    QML_VALUE_TYPE(agentSessionRowData)
};

} // namespace Orv
