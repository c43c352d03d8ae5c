// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/PasteKeystroke.h"

#include <algorithm>

namespace Orv {

/// Counts the paste keystrokes and BackSpace presses asked for. Main thread only.
class FakePasteKeystroke final : public PasteKeystroke {
public:
    /// How many times `postPasteKeystroke` ran.
    int posted = 0;

    /// The BackSpace presses asked for, in all.
    int backspaces = 0;

    void postPasteKeystroke() override { ++posted; }
    void postBackspaces(int count) override { backspaces += std::max(count, 0); }
};

} // namespace Orv
