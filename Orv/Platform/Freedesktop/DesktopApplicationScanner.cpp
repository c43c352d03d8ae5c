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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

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
        OpenedAhead opened(items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (stopped)
                return;
            // Files read one after the other wait on the disk one at a time
            // when they are not cached: the next few are opened and asked of
            // the kernel ahead, so the disk reads them while this one is
            // parsed.
            for (; opened.next < std::min(items.size(), i + readAhead); ++opened.next) {
                // Not past a folder: none is left open while it is walked,
                // however deep, and its walk opens its own files ahead.
                if (items.at(opened.next).isFolder) {
                    if (opened.next == i)
                        ++opened.next;
                    break;
                }
                opened.fds[size_t(opened.next)] =
                    openAhead(folder + u'/' + items.at(opened.next).name);
            }
            const QString path = folder + u'/' + items.at(i).name;
            if (items.at(i).isFolder)
                walkFolder(root, path);
            else
                readFile(root, path, std::exchange(opened.fds[size_t(i)], -1));
        }
    }

    // Files opened ahead of the one being read.
    static constexpr qsizetype readAhead = 32;

    // The descriptors of a folder's files opened ahead, by listing position;
    // those left unread are closed with it.
    struct OpenedAhead {
        explicit OpenedAhead(qsizetype count)
            : fds(size_t(count), -1) {}
        ~OpenedAhead() {
            for (const int fd : fds) {
                if (fd >= 0)
                    ::close(fd);
            }
        }
        OpenedAhead(const OpenedAhead&) = delete;
        OpenedAhead& operator=(const OpenedAhead&) = delete;

        std::vector<int> fds;
        qsizetype next = 0;
    };

    // Opens `path` and asks the kernel to start reading it into the page
    // cache, no further than the parser reads; never waits (a file swapped
    // for a pipe since the listing included). -1 when it cannot be opened.
    static int openAhead(const QString& path) {
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0)
            ::posix_fadvise(fd, 0, DesktopEntryParser::maxFileSize, POSIX_FADV_WILLNEED);
        return fd;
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

    // Reads the file `path`, open as `fd` (-1: it could not be opened).
    void readFile(const QString& root, const QString& path, int fd) {
        const QString id = DesktopApplicationScanner::desktopFileId(root, path);
        if (id.isEmpty() || decided.contains(id) || fd < 0) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        std::optional<DesktopEntry> entry = DesktopEntryParser::readOpenFile(fd, path, locale);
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
