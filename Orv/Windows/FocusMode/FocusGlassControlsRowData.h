// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Windows/FocusMode/FocusGlassControls.h"

#include <QObject>
#include <QString>

namespace Orv {

/// What `FocusGlassControlsRow` draws: the strengths its sliders start from
/// and the controls its moves write through. Plain value; main thread only,
/// as the controls are. A gadget for the views (`focusGlassControlsRowData`).
struct FocusGlassControlsRowData {
    Q_GADGET
    /// "focusGlassControls", which the row checks before it draws a result's
    /// `rowData`.
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(double blurOpacity MEMBER blurOpacity CONSTANT)
    Q_PROPERTY(double washOpacity MEMBER washOpacity CONSTANT)
    Q_PROPERTY(double grainOpacity MEMBER grainOpacity CONSTANT)
    Q_PROPERTY(Orv::FocusGlassControls* controls MEMBER controls CONSTANT)

public:
    static QString kind() { return QStringLiteral("focusGlassControls"); }

    /// The strengths of the search the row was built with.
    double blurOpacity = 0;
    double washOpacity = 0;
    double grainOpacity = 0;
    /// Owned by the Focus provider, which outlives the row's views.
    FocusGlassControls* controls = nullptr;

    friend bool operator==(const FocusGlassControlsRowData&,
                           const FocusGlassControlsRowData&) = default;
};

} // namespace Orv
