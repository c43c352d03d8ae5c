// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/CommandID.h"

#include <QString>
#include <Qt>

#include <optional>

namespace Orv {

/// A key that runs a command while a mode is current.
///
/// Keys and modifiers use Qt's own values, as the search bar's key events do.
/// Following the launcher's keyboard convention, Command is
/// `Qt::ControlModifier`, Control is `Qt::MetaModifier`, Option is
/// `Qt::AltModifier` and Shift is `Qt::ShiftModifier`. Plain value; main
/// thread.
struct LauncherKeyBinding {
    /// The key: a character key (`Qt::Key_D`) or a named one (`Qt::Key_Return`,
    /// `Qt::Key_Tab`, `Qt::Key_Escape`, `Qt::Key_Backspace`, the arrows).
    Qt::Key key = Qt::Key_unknown;
    /// The modifiers that must be held; none when empty.
    Qt::KeyboardModifiers modifiers;
    /// The command run, with no argument, when the key is pressed.
    CommandID commandID;
    /// A toast shown after the command ran; none for no toast.
    std::optional<QString> confirmationToast;

    friend bool operator==(const LauncherKeyBinding&, const LauncherKeyBinding&) = default;
};

} // namespace Orv
