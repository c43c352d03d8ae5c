// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/AllMouseButtons.h"

namespace Orv {

AllMouseButtons::AllMouseButtons(QObject* parent)
    : QObject(parent) {}

// Only the new target is changed: the previous one keeps accepting every button, and null just
// clears the pointer.
void AllMouseButtons::setTarget(QQuickItem* target) {
    if (m_target == target)
        return;
    m_target = target;
    if (m_target)
        m_target->setAcceptedMouseButtons(Qt::AllButtons);
    Q_EMIT targetChanged();
}

} // namespace Orv
