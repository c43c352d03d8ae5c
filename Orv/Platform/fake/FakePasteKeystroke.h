// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/PasteKeystroke.h"

namespace Orv {

/// Counts the paste keystrokes asked for. Main thread only.
class FakePasteKeystroke final : public PasteKeystroke {
public:
    /// How many times `postPasteKeystroke` ran.
    int posted = 0;

    void postPasteKeystroke() override { ++posted; }
};

} // namespace Orv
