// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/PasteTarget.h"

#include <optional>

namespace Orv {

/// The synthetic paste: after a caller has put text or an image on the
/// clipboard, one keystroke makes the focused application paste it;
/// BackSpace presses first remove text typed there. The keystroke depends
/// on the program: `pasteTarget` names it.
/// Main thread only.
class PasteKeystroke {
public:
    virtual ~PasteKeystroke() = default;

    /// The window a keystroke sent now reaches and the keys it pastes on
    /// (`PasteTarget::keysForWindowClass` of its WM_CLASS); none when no
    /// application window has the keyboard or the keys cannot be sent, so
    /// a paste could not work.
    virtual std::optional<PasteTarget> pasteTarget() = 0;

    /// Releases the modifier keys still held (those of the hot key, say),
    /// then presses and releases `keys`, each key at its place on a US
    /// keyboard whatever the current layout types there. No pause between
    /// the events and none after; any waiting is the caller's. Does nothing
    /// when the keys cannot be sent, and reports nothing.
    virtual void postPasteKeystroke(PasteTarget::Keys keys) = 0;

    /// Presses and releases BackSpace `count` times, with no modifier and no
    /// pause, as deleting typed text by hand does. Nothing for a count of
    /// zero or less, or when the keys cannot be sent.
    virtual void postBackspaces(int count) = 0;
};

} // namespace Orv
