// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/IconThemeIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <climits>

namespace Orv {

namespace {

// The groups of an index.theme file: group name to its keys.
using IniGroups = QHash<QString, QHash<QString, QString>>;

// Far beyond any theme's index (hicolor's lists hundreds of folders in 150 kB).
constexpr qint64 maxIndexSize = 4 * 1024 * 1024;

// The keys the lookup reads; a theme's index holds many more (its name and
// comment in every language, each folder's context and scale), which are
// skipped unread.
bool isKeyRead(QByteArrayView key) {
    for (const char* read :
         {"Directories", "Inherits", "Size", "Type", "MinSize", "MaxSize", "Threshold"}) {
        if (key == QByteArrayView(read))
            return true;
    }
    return false;
}

IniGroups readIni(const QString& path) {
    IniGroups groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return groups;
    const QByteArray content = file.read(maxIndexSize);
    QHash<QString, QString>* group = nullptr;
    for (qsizetype start = 0; start < content.size();) {
        qsizetype end = content.indexOf('\n', start);
        if (end < 0)
            end = content.size();
        const QByteArrayView line = QByteArrayView(content).sliced(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            group = &groups[QString::fromUtf8(line.sliced(1, line.size() - 2))];
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!group || equals <= 0)
            continue;
        const QByteArrayView key = line.first(equals).trimmed();
        if (isKeyRead(key))
            group->insert(QString::fromLatin1(key),
                          QString::fromUtf8(line.sliced(equals + 1).trimmed()));
    }
    return groups;
}

QStringList listValue(const QString& value) {
    QStringList items;
    for (const QString& item : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    }
    return items;
}

// The suffixes in the order a folder listing sorts a name's files, which
// decides between equally close files; with the cache's bit for each.
struct SuffixBit {
    QLatin1String suffix;
    quint16 bit;
};
constexpr SuffixBit suffixBits[]{{QLatin1String(".png"), IconThemeCache::Png},
                                 {QLatin1String(".svg"), IconThemeCache::Svg},
                                 {QLatin1String(".xpm"), IconThemeCache::Xpm}};

// Whether `name` can name an icon file: a plain file name, and not one of
// the recolouring copies named "x.symbolic.png".
bool isIconName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) &&
           !name.endsWith(QLatin1String(".symbolic"));
}

} // namespace

IconThemeIndex::IconThemeIndex(const QString& theme, const QStringList& searchPaths,
                               const QStringList& fallbackPaths, CacheUse cacheUse)
    : m_fallbackPaths(fallbackPaths) {
    if (!theme.isEmpty())
        addTheme(theme, searchPaths, cacheUse);
    const bool hasHicolor = std::any_of(m_themes.cbegin(), m_themes.cend(), [](const Theme& t) {
        return t.name == QLatin1String("hicolor");
    });
    if (!hasHicolor)
        addTheme(QStringLiteral("hicolor"), searchPaths, cacheUse);
}

void IconThemeIndex::addTheme(const QString& name, const QStringList& searchPaths,
                              CacheUse cacheUse) {
    for (const Theme& known : std::as_const(m_themes)) {
        if (known.name == name)
            return; // an inheritance loop
    }
    QStringList themeFolders;
    IniGroups index;
    for (const QString& base : searchPaths) {
        const QString folder = base + QLatin1Char('/') + name;
        if (!QFileInfo(folder).isDir())
            continue;
        themeFolders << folder;
        if (index.isEmpty())
            index = readIni(folder + QStringLiteral("/index.theme"));
    }
    if (index.isEmpty())
        return;

    Theme theme{name, {}, {}};
    const auto& header = index.value(QStringLiteral("Icon Theme"));
    for (const QString& subdir : listValue(header.value(QStringLiteral("Directories")))) {
        const auto& keys = index.value(subdir);
        Directory directory;
        directory.name = subdir;
        directory.size = keys.value(QStringLiteral("Size")).toInt();
        if (directory.size <= 0)
            continue;
        const QString type = keys.value(QStringLiteral("Type"), QStringLiteral("Threshold"));
        directory.type = type == QLatin1String("Fixed")      ? DirectoryType::Fixed
                         : type == QLatin1String("Scalable") ? DirectoryType::Scalable
                                                             : DirectoryType::Threshold;
        directory.minSize =
            keys.value(QStringLiteral("MinSize"), QString::number(directory.size)).toInt();
        directory.maxSize =
            keys.value(QStringLiteral("MaxSize"), QString::number(directory.size)).toInt();
        directory.threshold = keys.value(QStringLiteral("Threshold"), QStringLiteral("2")).toInt();
        theme.directories.append(std::move(directory));
    }
    for (const QString& path : std::as_const(themeFolders)) {
        Folder folder{path, {}, {}, {}};
        if (cacheUse == CacheUse::Read)
            folder.cache = IconThemeCache::read(path);
        if (folder.cache) {
            for (const QString& cached : folder.cache->directories()) {
                const auto known = std::find_if(
                    theme.directories.cbegin(), theme.directories.cend(),
                    [&cached](const Directory& directory) { return directory.name == cached; });
                folder.cachedDirectories << (known == theme.directories.cend()
                                                 ? -1
                                                 : int(known - theme.directories.cbegin()));
            }
        } else {
            for (const Directory& directory : std::as_const(theme.directories))
                folder.presentDirectories
                    << QFileInfo(path + QLatin1Char('/') + directory.name).isDir();
        }
        theme.folders.append(std::move(folder));
    }
    m_themes.append(std::move(theme));
    for (const QString& parent : listValue(header.value(QStringLiteral("Inherits"))))
        addTheme(parent, searchPaths, cacheUse);
}

int IconThemeIndex::distance(const Directory& directory, int pixelSize) {
    switch (directory.type) {
    case DirectoryType::Fixed:
        return std::abs(directory.size - pixelSize);
    case DirectoryType::Scalable:
        if (pixelSize < directory.minSize)
            return directory.minSize - pixelSize;
        if (pixelSize > directory.maxSize)
            return pixelSize - directory.maxSize;
        return 0;
    case DirectoryType::Threshold:
        break;
    }
    const int difference = std::abs(directory.size - pixelSize);
    return difference <= directory.threshold ? 0 : difference;
}

std::optional<QString> IconThemeIndex::lookupInTheme(const Theme& theme, const QString& name,
                                                     int pixelSize) {
    // The suffix bits of the files called `name`, per directory and folder.
    const qsizetype folderCount = theme.folders.size();
    QVarLengthArray<quint16, 512> files(theme.directories.size() * folderCount, 0);
    for (qsizetype f = 0; f < folderCount; ++f) {
        const Folder& folder = theme.folders[f];
        if (folder.cache) {
            for (const IconThemeCache::Image& image : folder.cache->images(name)) {
                const int directory = folder.cachedDirectories.value(image.directory, -1);
                if (directory >= 0)
                    files[directory * folderCount + f] |= image.suffixes;
            }
            continue;
        }
        for (qsizetype d = 0; d < theme.directories.size(); ++d) {
            if (!folder.presentDirectories[d])
                continue;
            const QString stem = folder.path + QLatin1Char('/') + theme.directories[d].name +
                                 QLatin1Char('/') + name;
            for (const SuffixBit& suffix : suffixBits) {
                if (QFileInfo(stem + suffix.suffix).isFile())
                    files[d * folderCount + f] |= suffix.bit;
            }
        }
    }
    // In the theme's directory order, then the folders', then the suffixes':
    // the first of equally close files wins.
    const Directory* best = nullptr;
    QString bestPath;
    int bestDistance = INT_MAX;
    for (qsizetype d = 0; d < theme.directories.size(); ++d) {
        const Directory& directory = theme.directories[d];
        for (qsizetype f = 0; f < folderCount; ++f) {
            for (const SuffixBit& suffix : suffixBits) {
                if (!(files[d * folderCount + f] & suffix.bit))
                    continue;
                const int candidate = distance(directory, pixelSize);
                // Of two equally close files, the larger scales down more cleanly.
                if (candidate < bestDistance ||
                    (candidate == bestDistance && best && directory.size > best->size &&
                     best->size < pixelSize)) {
                    best = &directory;
                    bestDistance = candidate;
                    bestPath = theme.folders[f].path + QLatin1Char('/') + directory.name +
                               QLatin1Char('/') + name + suffix.suffix;
                }
            }
        }
    }
    if (!best)
        return std::nullopt;
    return bestPath;
}

std::optional<QString> IconThemeIndex::lookup(const QString& name, int pixelSize) const {
    if (!isIconName(name))
        return std::nullopt;
    for (const Theme& theme : m_themes) {
        if (auto path = lookupInTheme(theme, name, pixelSize))
            return path;
    }
    for (const QString& base : m_fallbackPaths) {
        for (const SuffixBit& suffix : suffixBits) {
            const QString path = base + QLatin1Char('/') + name + suffix.suffix;
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return std::nullopt;
}

int IconThemeIndex::cachedFolderCount() const {
    int count = 0;
    for (const Theme& theme : m_themes) {
        count += int(std::count_if(theme.folders.cbegin(), theme.folders.cend(),
                                   [](const Folder& folder) { return folder.cache.has_value(); }));
    }
    return count;
}

QStringList IconThemeIndex::themes() const {
    QStringList names;
    for (const Theme& theme : m_themes)
        names << theme.name;
    return names;
}

} // namespace Orv
