// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/linux/IconThemeCache.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// Where the icons of a freedesktop icon theme lie, looked up by name and
/// size as the icon-theme rules say, in the theme, the themes it inherits and
/// hicolor. Made from their index.theme files; the files of a theme folder
/// are found through its icon-theme.cache where it has a sound one that is
/// not older than the folder, else asked for by name at each lookup (a few
/// file checks per directory of the theme), never listed: a large theme has
/// thousands of files. Built on one thread, then read-only: lookups are safe
/// from any thread.
class IconThemeIndex {
public:
    /// Whether the folders' icon-theme.cache files are read (Ignore: every
    /// lookup checks the folders, which is what a cache must agree with).
    enum class CacheUse { Read, Ignore };

    /// Reads `theme` and what it inherits from each folder of `searchPaths`
    /// (such as "/usr/share/icons"); names not found there are looked for as
    /// plain files in `fallbackPaths` (such as "/usr/share/pixmaps").
    IconThemeIndex(const QString& theme, const QStringList& searchPaths,
                   const QStringList& fallbackPaths, CacheUse cacheUse = CacheUse::Read);

    /// The file of the icon called `name` closest to `pixelSize`: from the
    /// theme, else the first inherited theme that has it, else the fallback
    /// folders. None when none has it.
    std::optional<QString> lookup(const QString& name, int pixelSize) const;

    /// The themes searched, in order: the theme, those it inherits, hicolor.
    QStringList themes() const;

    /// How many of the themes' folders are read through their cache.
    int cachedFolderCount() const;

private:
    enum class DirectoryType { Fixed, Scalable, Threshold };
    struct Directory {
        QString name; // relative to the theme folder: "48x48/apps"
        DirectoryType type = DirectoryType::Threshold;
        int size = 0;
        int minSize = 0;
        int maxSize = 0;
        int threshold = 2;
    };
    // One folder of a theme: a theme may have one in each search path.
    struct Folder {
        QString path;
        std::optional<IconThemeCache> cache;
        // With a cache: the theme's directory of each of the cache's, -1
        // for those the theme does not list. Without: whether each of the
        // theme's directories exists in this folder.
        QList<int> cachedDirectories;
        QList<bool> presentDirectories;
    };
    struct Theme {
        QString name;
        QList<Directory> directories;
        QList<Folder> folders;
    };

    void addTheme(const QString& name, const QStringList& searchPaths, CacheUse cacheUse);
    static std::optional<QString> lookupInTheme(const Theme& theme, const QString& name,
                                                int pixelSize);
    static int distance(const Directory& directory, int pixelSize);

    QList<Theme> m_themes;
    QStringList m_fallbackPaths;
};

} // namespace Orv
