// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Freedesktop/DesktopApplicationScanner.h"

#include "Platform/Freedesktop/DesktopEntryParser.h"
#include "Platform/Freedesktop/DesktopExecLine.h"
#include "Platform/Freedesktop/ExecutableSearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace Orv {

namespace {

const QString desktopSuffix = QStringLiteral(".desktop");

struct Walk {
    const DesktopLocale& locale;
    const DesktopEntryFilter& filter;
    const DesktopApplicationScanner::Visitor& found;
    ExecutableSearch programs;
    QSet<QString> decided;       // every id whose winner was read
    QSet<QString> masked;        // ids decided against by this scan
    QSet<QString> walkedFolders; // canonical paths, so link loops end
    bool stopped = false;

    void walkFolder(const QString& root, const QString& folder) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || walkedFolders.contains(canonical))
            return;
        walkedFolders.insert(canonical);
        const QList<Item> items = listFolder(folder);
        for (const Item& item : items) {
            if (stopped)
                return;
            const QString path = folder + u'/' + item.name;
            if (item.isFolder)
                walkFolder(root, path);
            else
                readFile(root, path);
        }
    }

    struct Item {
        QString name;
        bool isFolder;
    };

    // The folders and ".desktop" files in `folder`, by name, hidden names
    // left out. Read with readdir: its file types spare a check per file.
    static QList<Item> listFolder(const QString& folder) {
        QList<Item> items;
        const QByteArray encodedFolder = QFile::encodeName(folder);
        DIR* dir = ::opendir(encodedFolder.constData());
        if (!dir)
            return items;
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            const QString name = QFile::decodeName(entry->d_name);
            bool isFolder = entry->d_type == DT_DIR;
            bool isFile = entry->d_type == DT_REG;
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                struct stat info = {};
                const QByteArray path = encodedFolder + '/' + entry->d_name;
                if (::stat(path.constData(), &info) == 0) {
                    isFolder = S_ISDIR(info.st_mode);
                    isFile = S_ISREG(info.st_mode);
                }
            }
            if (isFolder || (isFile && name.endsWith(desktopSuffix)))
                items.append(Item{name, isFolder});
        }
        ::closedir(dir);
        std::sort(items.begin(), items.end(),
                  [](const Item& a, const Item& b) { return a.name < b.name; });
        return items;
    }

    void readFile(const QString& root, const QString& path) {
        const QString id = DesktopApplicationScanner::desktopFileId(root, path);
        if (id.isEmpty() || decided.contains(id))
            return;
        std::optional<DesktopEntry> entry = DesktopEntryParser::readFile(path, locale);
        if (!entry)
            return;
        decided.insert(id);
        if (!filter.isLaunchable(*entry, programs)) {
            masked.insert(id);
            return;
        }
        std::optional<QString> executable;
        if (const std::optional<QString> program = desktopExecProgram(entry->exec))
            executable = programs.find(*program);
        if (!found(DesktopApplication{id, QDir::cleanPath(path), std::move(*entry),
                                      std::move(executable)}))
            stopped = true;
    }
};

} // namespace

DesktopApplicationScanner::DesktopApplicationScanner(DesktopLocale locale,
                                                     DesktopEntryFilter filter)
    : m_locale(std::move(locale))
    , m_filter(std::move(filter)) {}

QSet<QString> DesktopApplicationScanner::scan(const QStringList& folders,
                                              const QSet<QString>& maskedIds,
                                              const Visitor& found) const {
    Walk walk{m_locale, m_filter, found, ExecutableSearch::fromEnvironment(), maskedIds, {}, {}};
    for (const QString& folder : folders) {
        if (walk.stopped)
            break;
        walk.walkFolder(QDir::cleanPath(folder), QDir::cleanPath(folder));
    }
    return walk.masked;
}

QList<DesktopApplication> DesktopApplicationScanner::scanAll(const QStringList& folders) const {
    QList<DesktopApplication> applications;
    scan(folders, {}, [&applications](const DesktopApplication& application) {
        applications.append(application);
        return true;
    });
    return applications;
}

QString DesktopApplicationScanner::desktopFileId(const QString& folder, const QString& filePath) {
    const QString root = QDir::cleanPath(folder) + u'/';
    const QString path = QDir::cleanPath(filePath);
    if (!path.startsWith(root) || !path.endsWith(desktopSuffix) ||
        path.size() == root.size() + desktopSuffix.size())
        return {};
    QString id = path.mid(root.size());
    id.replace(u'/', u'-');
    return id;
}

} // namespace Orv
