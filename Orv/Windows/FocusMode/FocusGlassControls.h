// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class FocusController;

/// What the glass controls row writes through: the focus controller's blur,
/// tint and grain setters, each storing the limited value and refreshing the
/// overlays, and the row's percentage labels. Handed to the row in its
/// result's `details` ("controls"); never a global.
///
/// Made by `installFocusMode` and kept by the Focus provider for
/// the whole run; C++ owns it. Main thread only.
class FocusGlassControls final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by installFocusMode")

public:
    /// Controls over `controller`, which they stop using once it is gone.
    explicit FocusGlassControls(FocusController& controller, QObject* parent = nullptr);
    ~FocusGlassControls() override;

    /// `FocusController::setBlurOpacity`.
    Q_INVOKABLE void setBlurOpacity(double value);
    /// `FocusController::setWashOpacity` (the row's "Tint").
    Q_INVOKABLE void setWashOpacity(double value);
    /// `FocusController::setGrainOpacity`.
    Q_INVOKABLE void setGrainOpacity(double value);
    /// `percentLabel`: the sliders' labels read as the dim row does.
    Q_INVOKABLE QString percentLabel(double value) const;

private:
    QPointer<FocusController> m_controller;
};

} // namespace Orv
