// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/PasteKeystroke.h"

#include <QList>

#include <algorithm>

namespace Orv {

/// Names a scripted paste target and counts the paste keystrokes and
/// BackSpace presses asked for. Main thread only.
class FakePasteKeystroke final : public PasteKeystroke {
public:
    /// What `pasteTarget` answers: a window pasting on Ctrl+V unless set.
    std::optional<PasteTarget> target = PasteTarget{1, PasteTarget::Keys::ControlV};

    /// How many times `postPasteKeystroke` ran.
    int posted = 0;

    /// The keys of every `postPasteKeystroke`, in order.
    QList<PasteTarget::Keys> postedKeys;

    /// The BackSpace presses asked for, in all.
    int backspaces = 0;

    std::optional<PasteTarget> pasteTarget() override { return target; }
    void postPasteKeystroke(PasteTarget::Keys keys) override {
        ++posted;
        postedKeys.append(keys);
    }
    void postBackspaces(int count) override { backspaces += std::max(count, 0); }
};

} // namespace Orv
