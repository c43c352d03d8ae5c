// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

namespace Orv {

/// Where a synthetic paste goes and the keys that make it paste there: most
/// programs paste CLIPBOARD on Ctrl+V, but a terminal reads Ctrl+V as a
/// control character of its own, so it pastes on Ctrl+Shift+V, and xterm and
/// urxvt paste only the PRIMARY selection, on Shift+Insert. Plain value; any
/// thread.
struct PasteTarget {
    /// The keys a program pastes on.
    enum class Keys {
        /// Ctrl+V, the desktop's paste; reads CLIPBOARD.
        ControlV,
        /// Ctrl+Shift+V, a terminal's paste; reads CLIPBOARD.
        ControlShiftV,
        /// Shift+Insert, the paste of xterm and urxvt; reads PRIMARY.
        ShiftInsert,
    };

    /// The window that has the keyboard (a native window id); 0 when it
    /// cannot be named.
    quintptr window = 0;
    Keys keys = Keys::ControlV;

    /// Whether the keys paste the PRIMARY selection, so the pasted text must
    /// be on it too.
    bool readsPrimary() const { return keys == Keys::ShiftInsert; }

    /// The keys a window of the ICCCM class `instance` and `windowClass`
    /// (WM_CLASS, either part, any case) pastes on: the terminals' table.
    static Keys keysForWindowClass(const QString& instance, const QString& windowClass);

    friend bool operator==(const PasteTarget&, const PasteTarget&) = default;
};

} // namespace Orv
