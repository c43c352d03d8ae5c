// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Tabs/AgentModeChrome.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `AgentModeChrome` the QML type `AgentModeChrome`, which the tab
/// bar is handed by the panel.
struct AgentModeChromeQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::AgentModeChrome)
    QML_NAMED_ELEMENT(AgentModeChrome)
    QML_UNCREATABLE("the agent provider makes its chrome")
};

} // namespace Orv
