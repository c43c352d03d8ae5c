// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// The launcher panel's measures that its window and the views drawn in it
/// must agree on; the `PanelMetrics` singleton of Orv.Shell. Main thread.
class PanelMetrics final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The corner radius of the drawn panel, in points: the window is shaped
    /// to it (`PanelWindow::cornerRadius`).
    Q_PROPERTY(int cornerRadius READ cornerRadius CONSTANT)

public:
    /// An instance for the QML engine.
    explicit PanelMetrics(QObject* parent = nullptr);

    /// See the property.
    int cornerRadius() const;
};

} // namespace Orv
