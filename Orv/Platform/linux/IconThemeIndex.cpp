// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/IconThemeIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <climits>

namespace Orv {

namespace {

// The keys the lookup reads; a theme's index holds many more (its name and
// comment in every language, each folder's context and scale), which are
// skipped unread.
enum IndexKey { Directories, Inherits, Size, Type, MinSize, MaxSize, Threshold, keyCount };
constexpr const char* indexKeyNames[keyCount]{"Directories", "Inherits", "Size",     "Type",
                                              "MinSize",     "MaxSize",  "Threshold"};

// Far beyond any theme's index (hicolor's lists hundreds of folders in 150 kB).
constexpr qint64 maxIndexSize = 4 * 1024 * 1024;

// An index.theme file: for each group, the last value of each key read
// (none where the group has no such key). The values are views into the
// file's content, which the index keeps: only the few the lookup needs are
// ever copied out, and a theme's hundreds of groups are read without a
// string of their own for each key and value.
class ThemeIndexFile {
public:
    using Keys = std::array<std::optional<QByteArrayView>, keyCount>;

    explicit ThemeIndexFile(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        m_content = file.read(maxIndexSize);
        Keys* group = nullptr;
        for (qsizetype start = 0; start < m_content.size();) {
            qsizetype end = m_content.indexOf('\n', start);
            if (end < 0)
                end = m_content.size();
            const QByteArrayView line =
                QByteArrayView(m_content).sliced(start, end - start).trimmed();
            start = end + 1;
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            if (line.startsWith('[') && line.endsWith(']')) {
                group = &m_groups[QString::fromUtf8(line.sliced(1, line.size() - 2))];
                continue;
            }
            const qsizetype equals = line.indexOf('=');
            if (!group || equals <= 0)
                continue;
            const QByteArrayView key = line.first(equals).trimmed();
            for (int read = 0; read < keyCount; ++read) {
                if (key == QByteArrayView(indexKeyNames[read])) {
                    (*group)[read] = line.sliced(equals + 1).trimmed();
                    break;
                }
            }
        }
    }

    bool isEmpty() const { return m_groups.isEmpty(); }
    /// The keys of `group`; none read when the file has no such group.
    const Keys& keys(const QString& group) const {
        static const Keys none;
        const auto found = m_groups.constFind(group);
        return found == m_groups.cend() ? none : *found;
    }

private:
    QByteArray m_content;
    QHash<QString, Keys> m_groups;
};

// A number the index gives, or `otherwise` where it gives none (0 where it
// gives one that is no number).
int numberOr(const std::optional<QByteArrayView>& value, int otherwise) {
    return value ? value->toInt() : otherwise;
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
    std::optional<ThemeIndexFile> index;
    for (const QString& base : searchPaths) {
        const QString folder = base + QLatin1Char('/') + name;
        if (!QFileInfo(folder).isDir())
            continue;
        themeFolders << folder;
        if (!index || index->isEmpty())
            index.emplace(folder + QStringLiteral("/index.theme"));
    }
    if (!index || index->isEmpty())
        return;

    Theme theme{name, {}, {}};
    const ThemeIndexFile::Keys& header = index->keys(QStringLiteral("Icon Theme"));
    const auto listed = [&header](IndexKey key) {
        return header[key] ? listValue(QString::fromUtf8(*header[key])) : QStringList();
    };
    for (const QString& subdir : listed(Directories)) {
        const ThemeIndexFile::Keys& keys = index->keys(subdir);
        Directory directory;
        directory.name = subdir;
        directory.size = numberOr(keys[Size], 0);
        if (directory.size <= 0)
            continue;
        const QByteArrayView type = keys[Type].value_or("Threshold");
        directory.type = type == "Fixed"      ? DirectoryType::Fixed
                         : type == "Scalable" ? DirectoryType::Scalable
                                              : DirectoryType::Threshold;
        directory.minSize = numberOr(keys[MinSize], directory.size);
        directory.maxSize = numberOr(keys[MaxSize], directory.size);
        directory.threshold = numberOr(keys[Threshold], 2);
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
    const QStringList parents = listed(Inherits);
    index.reset();
    for (const QString& parent : parents)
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
