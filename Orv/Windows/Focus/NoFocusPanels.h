// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Windows/Focus/FocusPanels.h"

namespace Orv {

/// No panels: for a focus controller whose screens nobody looks at (the
/// benchmarks measure the controller alone). The program draws with
/// `FocusOverlays`.
class NoFocusPanels final : public FocusPanels {
public:
    void apply(const QList<ScreenDescription>&, const FocusSettings&) override {}
    void tearDown() override {}
};

} // namespace Orv
