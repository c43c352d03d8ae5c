// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/SceneGraph.h"

#include <QQuickWindow>
#include <QtGlobal>

namespace Orv {

// Forces Qt Quick's software renderer unless either backend variable has a value; a variable set
// to an empty string counts as unset.
void chooseSceneGraph() {
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") ||
        !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        return;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace Orv
