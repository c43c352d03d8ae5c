// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// The pointer area of the panel's drag handle: a press starts moving the
/// panel window it lies in, every move of the held pointer moves it, and
/// the release (wherever it happens) ends the drag. Positions come from the
/// pointer events themselves, so events that arrive late still move the
/// panel by the right amount. Main thread only.
class PanelDragArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    /// The pointer button is held on the handle.
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
public:
    explicit PanelDragArea(QQuickItem* parent = nullptr);

    /// Whether the pointer button is held on the handle.
    bool isPressed() const { return m_pressed; }

Q_SIGNALS:
    /// `pressed` changed.
    void pressedChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    void setPressed(bool pressed);

    bool m_pressed = false;
};

} // namespace Orv
