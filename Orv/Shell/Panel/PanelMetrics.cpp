// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Panel/PanelMetrics.h"

#include "Shell/Panel/PanelWindow.h"

namespace Orv {

// Passes on the window's own corner constant, so the radius has a single source.
PanelMetrics::PanelMetrics(QObject* parent)
    : QObject(parent) {}

int PanelMetrics::cornerRadius() const {
    return PanelWindow::cornerRadius;
}

} // namespace Orv
