// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Panel/PanelDragArea.h"

#include "Shell/Panel/PanelWindow.h"

#include <QCursor>
#include <QMouseEvent>

namespace Orv {

// Translates left-button events on the drag handle into begin, continue and end calls on the
// PanelWindow that contains it, using global positions. The pressed flag links them: only a press
// inside such a window sets it, moves and ends are forwarded only while it is set, and a release
// or lost grab clears it.
PanelDragArea::PanelDragArea(QQuickItem* parent)
    : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::OpenHandCursor);
}

void PanelDragArea::mousePressEvent(QMouseEvent* event) {
    auto* panel = qobject_cast<PanelWindow*>(window());
    if (!panel) {
        event->ignore();
        return;
    }
    setPressed(true);
    setCursor(Qt::ClosedHandCursor);
    panel->beginDrag(event->globalPosition());
}

void PanelDragArea::mouseMoveEvent(QMouseEvent* event) {
    if (auto* panel = qobject_cast<PanelWindow*>(window()); panel && m_pressed)
        panel->continueDrag(event->globalPosition());
}

void PanelDragArea::mouseReleaseEvent(QMouseEvent* event) {
    if (auto* panel = qobject_cast<PanelWindow*>(window()); panel && m_pressed)
        panel->endDrag(event->globalPosition());
    setPressed(false);
}

void PanelDragArea::mouseUngrabEvent() {
    // A lost grab has no pointer position to report. After a normal release the flag is already
    // cleared, so the drag is not ended twice.
    if (auto* panel = qobject_cast<PanelWindow*>(window()); panel && m_pressed)
        panel->endDrag(std::nullopt);
    setPressed(false);
}

void PanelDragArea::setPressed(bool pressed) {
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    if (!pressed)
        setCursor(Qt::OpenHandCursor);
    Q_EMIT pressedChanged();
}

} // namespace Orv
