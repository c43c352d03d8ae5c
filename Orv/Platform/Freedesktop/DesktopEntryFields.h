// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

/// What matching a window to its application needs of one desktop entry,
/// as plain values. Plain value; any thread.
struct DesktopEntryFields {
    /// The desktop-file id without ".desktop" ("org.gnome.Nautilus").
    QString desktopID;
    /// The path of the ".desktop" file.
    QString path;
    /// The entry's Name.
    QString name;
    /// The entry's StartupWMClass; empty when it has none.
    QString startupWMClass;
    /// The program of the entry's Exec line as written there: a name looked
    /// up on PATH or an absolute path.
    QString execProgram;
    /// The entry's TryExec; empty when it has none.
    QString tryExec;

    /// Field by field.
    friend bool operator==(const DesktopEntryFields&, const DesktopEntryFields&) = default;
};

} // namespace Orv
