// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/DesktopIcons.h"
#include "Platform/linux/IconThemeIndex.h"

#include <QMimeDatabase>

#include <memory>
#include <optional>

namespace Orv {

/// Icons from the freedesktop icon theme the desktop chose, file types from
/// the shared MIME database and applications from their desktop entries in
/// the XDG data folders. Constructed on the GUI thread (it reads the icon
/// theme Qt found, after setting one up where the platform names none); its
/// thread reads the theme's index from the event loop's first turn, so a
/// start that waits for nothing else is not slowed by it, or from the first
/// lookup when that comes sooner. Every other call is safe from any thread,
/// and the first icon lookups wait for that index.
class FreedesktopIcons final : public DesktopIcons {
public:
    FreedesktopIcons();

    /// Points Qt's icon theme at the user's icon folders with Adwaita as the
    /// theme and hicolor as its fallback, when the platform named no theme
    /// (the offscreen platform names none, and without a desktop session Qt
    /// knows only hicolor). GUI thread.
    static void setUpIconTheme();

    QImage themeIcon(const QString& name, int pixelSize) const override;
    QImage fileIcon(const QString& path, int pixelSize) const override;
    QImage applicationIcon(const QString& desktopId, int pixelSize) const override;

    /// The desktop entry file of `desktopId` in the XDG data folders, or
    /// none. Any thread.
    static std::optional<QString> desktopEntryPath(const QString& desktopId);

private:
    class IndexReading;

    QImage iconFromDesktopEntry(const QString& entryPath, int pixelSize) const;
    QImage genericApplicationIcon(int pixelSize) const;
    QImage firstThemeIcon(const QStringList& names, int pixelSize) const;

    const IconThemeIndex& index() const;

    // The theme's folders, read once on a thread of their own.
    std::shared_ptr<IndexReading> m_index;
    QMimeDatabase m_mimeTypes;
};

} // namespace Orv
