// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// Where the icons of a freedesktop icon theme lie: every icon file of the
/// theme, of the themes it inherits and of hicolor, read once from their
/// folders, then looked up by name and size as the icon-theme rules say.
/// Built on one thread, then read-only: lookups are safe from any thread.
class IconThemeIndex {
public:
    /// Reads `theme` and what it inherits from each folder of `searchPaths`
    /// (such as "/usr/share/icons"); names not found there are looked for as
    /// plain files in `fallbackPaths` (such as "/usr/share/pixmaps").
    IconThemeIndex(const QString& theme, const QStringList& searchPaths,
                   const QStringList& fallbackPaths);

    /// The file of the icon called `name` closest to `pixelSize`: from the
    /// theme, else the first inherited theme that has it, else the fallback
    /// folders. None when none has it.
    std::optional<QString> lookup(const QString& name, int pixelSize) const;

    /// The themes searched, in order: the theme, those it inherits, hicolor.
    QStringList themes() const;

private:
    enum class DirectoryType { Fixed, Scalable, Threshold };
    struct Entry {
        QString path;
        DirectoryType type = DirectoryType::Threshold;
        int size = 0;
        int minSize = 0;
        int maxSize = 0;
        int threshold = 2;
    };
    struct Theme {
        QString name;
        QHash<QString, QList<Entry>> icons;
    };

    void addTheme(const QString& name, const QStringList& searchPaths);
    static int distance(const Entry& entry, int pixelSize);

    QList<Theme> m_themes;
    QStringList m_fallbackPaths;
};

} // namespace Orv
