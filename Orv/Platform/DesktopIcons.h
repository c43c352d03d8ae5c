// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace Orv {

/// The icons the desktop shows: named icons of the user's icon theme, the
/// icon of a file and the icon of an installed application. Every call may
/// read files, so views call it off the GUI thread (symbols excepted, which
/// are small); implementations are safe to call from any thread at once.
class DesktopIcons {
public:
    virtual ~DesktopIcons() = default;

    /// The icon called `name` in the icon theme (with the theme's fallbacks),
    /// drawn in a square of `pixelSize`; a null image when no theme has it.
    virtual QImage themeIcon(const QString& name, int pixelSize) const = 0;

    /// The icon of the file at `path`: a folder's folder icon, a desktop
    /// entry's own icon, else the icon of the file's type (also for a path
    /// that does not exist). Never null.
    virtual QImage fileIcon(const QString& path, int pixelSize) const = 0;

    /// The icon of the application whose desktop-file id is `desktopId`
    /// (without ".desktop"); the generic application icon when no installed
    /// application has that id or its entry names no icon. Never null.
    virtual QImage applicationIcon(const QString& desktopId, int pixelSize) const = 0;
};

} // namespace Orv
