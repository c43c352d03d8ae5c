// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Results/AgentTimelineRowData.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `AgentTimelineRowData` the QML value type `agentTimelineRowData`, the typed value
/// its row reads from a result's `rowData`.
struct AgentTimelineRowDataQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::AgentTimelineRowData)
    QML_VALUE_TYPE(agentTimelineRowData)
};

} // namespace Orv
