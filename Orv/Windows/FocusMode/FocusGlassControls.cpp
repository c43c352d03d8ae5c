// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/FocusMode/FocusGlassControls.h"

#include "Windows/Focus/FocusController.h"
#include "Windows/FocusMode/FocusPresets.h"

namespace Orv {

// Passes the strengths set in the row on to the focus controller, held through a `QPointer` that
// becomes null when the controller is destroyed, so that a later setter call does nothing.
FocusGlassControls::FocusGlassControls(FocusController& controller, QObject* parent)
    : QObject(parent)
    , m_controller(&controller) {}

FocusGlassControls::~FocusGlassControls() = default;

void FocusGlassControls::setBlurOpacity(double value) {
    if (m_controller)
        m_controller->setBlurOpacity(value);
}

void FocusGlassControls::setWashOpacity(double value) {
    if (m_controller)
        m_controller->setWashOpacity(value);
}

void FocusGlassControls::setGrainOpacity(double value) {
    if (m_controller)
        m_controller->setGrainOpacity(value);
}

QString FocusGlassControls::percentLabel(double value) const {
    // The qualified name reaches the free function; unqualified, the member would call itself
    // without end.
    return Orv::percentLabel(value);
}

} // namespace Orv
