// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

/// The synthetic paste: after a caller has put text or an image on the
/// clipboard, one Ctrl+V keystroke makes the focused application paste it;
/// BackSpace presses first remove text typed there.
/// Main thread only.
class PasteKeystroke {
public:
    virtual ~PasteKeystroke() = default;

    /// Releases the modifier keys still held (those of the hot key, say),
    /// then presses and releases Ctrl with the key at the place of V on a US
    /// keyboard, whatever the current layout types there. No pause between
    /// the events and none after; any waiting is the caller's. Does nothing
    /// when the keys cannot be sent, and reports nothing.
    virtual void postPasteKeystroke() = 0;

    /// Presses and releases BackSpace `count` times, with no modifier and no
    /// pause, as deleting typed text by hand does. Nothing for a count of
    /// zero or less, or when the keys cannot be sent.
    virtual void postBackspaces(int count) = 0;
};

} // namespace Orv
