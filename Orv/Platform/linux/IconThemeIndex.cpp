// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/IconThemeIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace Orv {

namespace {

const QStringList iconSuffixes{QStringLiteral(".png"), QStringLiteral(".svg"),
                               QStringLiteral(".xpm")};

// The groups of an index.theme file: group name to its keys.
using IniGroups = QHash<QString, QHash<QString, QString>>;

IniGroups readIni(const QString& path) {
    IniGroups groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QString group;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            groups[group].insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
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

// The icon name of a file in a theme folder, or an empty string for a file
// that is no icon (the recolouring copies named "x.symbolic.png" included).
QString iconName(const QString& fileName) {
    for (const QString& suffix : iconSuffixes) {
        if (fileName.endsWith(suffix)) {
            const QString name = fileName.chopped(suffix.size());
            return name.endsWith(QLatin1String(".symbolic")) ? QString() : name;
        }
    }
    return {};
}

} // namespace

IconThemeIndex::IconThemeIndex(const QString& theme, const QStringList& searchPaths,
                               const QStringList& fallbackPaths)
    : m_fallbackPaths(fallbackPaths) {
    if (!theme.isEmpty())
        addTheme(theme, searchPaths);
    const bool hasHicolor = std::any_of(m_themes.cbegin(), m_themes.cend(), [](const Theme& t) {
        return t.name == QLatin1String("hicolor");
    });
    if (!hasHicolor)
        addTheme(QStringLiteral("hicolor"), searchPaths);
}

void IconThemeIndex::addTheme(const QString& name, const QStringList& searchPaths) {
    for (const Theme& known : std::as_const(m_themes)) {
        if (known.name == name)
            return; // an inheritance loop
    }
    QStringList themeDirs;
    IniGroups index;
    for (const QString& base : searchPaths) {
        const QString dir = base + QLatin1Char('/') + name;
        if (!QFileInfo(dir).isDir())
            continue;
        themeDirs << dir;
        if (index.isEmpty())
            index = readIni(dir + QStringLiteral("/index.theme"));
    }
    if (index.isEmpty())
        return;

    Theme theme{name, {}};
    const auto& header = index.value(QStringLiteral("Icon Theme"));
    for (const QString& subdir : listValue(header.value(QStringLiteral("Directories")))) {
        const auto& keys = index.value(subdir);
        Entry entry;
        entry.size = keys.value(QStringLiteral("Size")).toInt();
        if (entry.size <= 0)
            continue;
        const QString type = keys.value(QStringLiteral("Type"), QStringLiteral("Threshold"));
        entry.type = type == QLatin1String("Fixed")      ? DirectoryType::Fixed
                     : type == QLatin1String("Scalable") ? DirectoryType::Scalable
                                                         : DirectoryType::Threshold;
        entry.minSize = keys.value(QStringLiteral("MinSize"), QString::number(entry.size)).toInt();
        entry.maxSize = keys.value(QStringLiteral("MaxSize"), QString::number(entry.size)).toInt();
        entry.threshold = keys.value(QStringLiteral("Threshold"), QStringLiteral("2")).toInt();
        for (const QString& themeDir : std::as_const(themeDirs)) {
            const QDir dir(themeDir + QLatin1Char('/') + subdir);
            for (const QString& fileName : dir.entryList(QDir::Files)) {
                const QString icon = iconName(fileName);
                if (icon.isEmpty())
                    continue;
                entry.path = dir.filePath(fileName);
                theme.icons[icon].append(entry);
            }
        }
    }
    m_themes.append(std::move(theme));
    for (const QString& parent : listValue(header.value(QStringLiteral("Inherits"))))
        addTheme(parent, searchPaths);
}

int IconThemeIndex::distance(const Entry& entry, int pixelSize) {
    switch (entry.type) {
    case DirectoryType::Fixed:
        return std::abs(entry.size - pixelSize);
    case DirectoryType::Scalable:
        if (pixelSize < entry.minSize)
            return entry.minSize - pixelSize;
        if (pixelSize > entry.maxSize)
            return pixelSize - entry.maxSize;
        return 0;
    case DirectoryType::Threshold:
        break;
    }
    const int difference = std::abs(entry.size - pixelSize);
    return difference <= entry.threshold ? 0 : difference;
}

std::optional<QString> IconThemeIndex::lookup(const QString& name, int pixelSize) const {
    for (const Theme& theme : m_themes) {
        const auto found = theme.icons.constFind(name);
        if (found == theme.icons.cend())
            continue;
        const Entry* best = nullptr;
        int bestDistance = INT_MAX;
        for (const Entry& entry : *found) {
            const int d = distance(entry, pixelSize);
            // Of two equally close files, the larger scales down more cleanly.
            if (d < bestDistance ||
                (d == bestDistance && best && entry.size > best->size && best->size < pixelSize)) {
                best = &entry;
                bestDistance = d;
            }
        }
        return best->path;
    }
    for (const QString& base : m_fallbackPaths) {
        for (const QString& suffix : iconSuffixes) {
            const QString path = base + QLatin1Char('/') + name + suffix;
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return std::nullopt;
}

QStringList IconThemeIndex::themes() const {
    QStringList names;
    for (const Theme& theme : m_themes)
        names << theme.name;
    return names;
}

} // namespace Orv
