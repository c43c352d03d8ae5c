// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// Makes `target` take presses of every mouse button, not only the left one
/// a plain QML text input takes:
///
///     AllMouseButtons { target: field }
///
/// The input then moves its caret on any press, pastes the X11 selection on
/// a middle click, and keeps the other buttons from the items under it, as
/// the styled text fields do. The target keeps the setting when this object
/// goes. Main thread only.
class AllMouseButtons : public QObject {
    Q_OBJECT
    QML_ELEMENT

    /// The item that takes every button; null for none.
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)

public:
    /// An object with no target.
    explicit AllMouseButtons(QObject* parent = nullptr);

    QQuickItem* target() const { return m_target; } ///< See the property.
    void setTarget(QQuickItem* target);             ///< See the property.

Q_SIGNALS:
    void targetChanged(); ///< See the property.

private:
    QPointer<QQuickItem> m_target;
};

} // namespace Orv
