// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Freedesktop/DesktopApplicationScanner.h"

#include "Platform/Freedesktop/DesktopEntryParser.h"
#include "Platform/Freedesktop/DesktopExecLine.h"
#include "Platform/Freedesktop/ExecutableSearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Orv {

namespace {

const QString desktopSuffix = QStringLiteral(".desktop");

// A `.desktop` file found by the listing, in walk order.
struct ListedFile {
    QString path;
    QString id;
    // Where it is opened: its name in an open folder, or its whole path
    // (AT_FDCWD), as the file system spells it.
    int folderFd;
    QByteArray name;
};

// The files of a scan's folders in the order the scan decides them: each
// folder's names sorted, subfolders walked where they stand, hidden names
// left out, each folder once however many links lead to it. The first
// folders stay open, so that their files are opened without walking the
// whole path again; past a few, files are opened by path, so a tree of
// thousands of folders cannot use up the process's descriptors.
class Listing {
public:
    Listing() = default;
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    ~Listing() {
        for (DIR* folder : m_openFolders)
            ::closedir(folder);
    }

    // Lists `root` and its subfolders, leaving out files of `decided` ids.
    void walk(const QString& root, const QSet<QString>& decided) {
        walkFolder(root, root, decided);
    }

    const std::vector<ListedFile>& files() const { return m_files; }

private:
    static constexpr size_t maxOpenFolders = 64;

    struct Item {
        QString name;
        QByteArray encodedName;
        bool isFolder;
    };

    void walkFolder(const QString& root, const QString& folder, const QSet<QString>& decided) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || m_walkedFolders.contains(canonical))
            return;
        m_walkedFolders.insert(canonical);
        const QByteArray encodedFolder = QFile::encodeName(folder);
        DIR* dir = ::opendir(encodedFolder.constData());
        if (!dir)
            return;
        const QList<Item> items = listFolder(dir);
        const bool keepOpen = m_openFolders.size() < maxOpenFolders;
        if (keepOpen)
            m_openFolders.push_back(dir);
        else
            ::closedir(dir);
        for (const Item& item : items) {
            const QString path = folder + u'/' + item.name;
            if (item.isFolder) {
                walkFolder(root, path, decided);
                continue;
            }
            QString id = DesktopApplicationScanner::desktopFileId(root, path);
            if (id.isEmpty() || decided.contains(id))
                continue;
            if (keepOpen)
                m_files.push_back(ListedFile{path, std::move(id), ::dirfd(dir), item.encodedName});
            else
                m_files.push_back(ListedFile{path, std::move(id), AT_FDCWD,
                                             encodedFolder + '/' + item.encodedName});
        }
    }

    // The folders and ".desktop" files in `dir`, by name, hidden names left
    // out. Read with readdir: its file types spare a check per file.
    static QList<Item> listFolder(DIR* dir) {
        QList<Item> items;
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            bool isFolder = entry->d_type == DT_DIR;
            bool isFile = entry->d_type == DT_REG;
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                struct stat info = {};
                if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0) {
                    isFolder = S_ISDIR(info.st_mode);
                    isFile = S_ISREG(info.st_mode);
                }
            }
            QString name = QFile::decodeName(entry->d_name);
            if (isFolder || (isFile && name.endsWith(desktopSuffix)))
                items.append(Item{std::move(name), QByteArray(entry->d_name), isFolder});
        }
        std::sort(items.begin(), items.end(),
                  [](const Item& a, const Item& b) { return a.name < b.name; });
        return items;
    }

    std::vector<DIR*> m_openFolders;
    std::vector<ListedFile> m_files;
    QSet<QString> m_walkedFolders; // canonical paths, so link loops end
};

// Reads and parses listed files on a few threads while the scan takes the
// entries in listing order. On a cold disk each file is a read request of
// its own: several in flight keep the disk busy, and the parsing is shared
// out. Helpers claim files in order, so the file the scan waits for is
// always among the first claimed.
class ParallelReader {
public:
    ParallelReader(const std::vector<ListedFile>& files, const DesktopLocale& locale)
        : m_files(files)
        , m_locale(locale)
        , m_slots(new Slot[files.size()]) {
        const auto helpers = std::min<qsizetype>({maxHelpers, QThread::idealThreadCount() - 1,
                                                  qsizetype(files.size()) / filesPerHelper});
        if (helpers > 0)
            askForAll();
        try {
            for (qsizetype i = 0; i < helpers; ++i)
                m_helpers.emplace_back([this] {
                    QByteArray buffer;
                    while (readNext(buffer)) {
                    }
                });
        } catch (const std::system_error&) {
            // No thread to be had: the scanning thread reads the rest.
        }
    }
    ParallelReader(const ParallelReader&) = delete;
    ParallelReader& operator=(const ParallelReader&) = delete;
    // Ends the helpers after the files they are reading.
    ~ParallelReader() {
        m_stopped.store(true);
        for (std::thread& helper : m_helpers)
            helper.join();
    }

    // The entry of file `index` (none: unreadable or malformed); reads it,
    // or others ahead of it, here while a helper has not finished it.
    std::optional<DesktopEntry> take(size_t index) {
        Slot& slot = m_slots[index];
        while (!slot.ready.load(std::memory_order_acquire)) {
            if (!readNext(m_buffer))
                slot.ready.wait(false, std::memory_order_acquire);
        }
        return std::move(slot.entry);
    }

private:
    // Helpers are worth their start only for folders of many files. Cold,
    // they mostly wait on the disk, so there may be more than would keep the
    // processors busy with parsing alone.
    static constexpr qsizetype maxHelpers = 7;
    static constexpr qsizetype filesPerHelper = 64;

    struct Slot {
        std::optional<DesktopEntry> entry;
        std::atomic<bool> ready = false;
    };

    // Asks the kernel for every file before the first read, without waiting
    // for any: with all requests in flight at once a cold disk serves them
    // together (adjacent ones merged) instead of a few at a time. Cached,
    // it costs an open and a close per file; cold, it saves a quarter of
    // the scan.
    void askForAll() const {
        for (const ListedFile& file : m_files) {
            const int fd =
                ::openat(file.folderFd, file.name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd >= 0) {
                ::posix_fadvise(fd, 0, DesktopEntryParser::maxFileSize, POSIX_FADV_WILLNEED);
                ::close(fd);
            }
        }
    }

    // Reads the next unclaimed file; false when none is left.
    bool readNext(QByteArray& buffer) {
        if (m_stopped.load(std::memory_order_relaxed))
            return false;
        const size_t index = m_next.fetch_add(1);
        if (index >= m_files.size())
            return false;
        const ListedFile& file = m_files[index];
        Slot& slot = m_slots[index];
        slot.entry = DesktopEntryParser::readFileAt(file.folderFd, file.name.constData(), file.path,
                                                    m_locale, buffer);
        slot.ready.store(true, std::memory_order_release);
        slot.ready.notify_all();
        return true;
    }

    const std::vector<ListedFile>& m_files;
    const DesktopLocale& m_locale;
    std::unique_ptr<Slot[]> m_slots;
    std::atomic<size_t> m_next = 0;
    std::atomic<bool> m_stopped = false;
    QByteArray m_buffer; // the scanning thread's
    std::vector<std::thread> m_helpers;
};

} // namespace

DesktopApplicationScanner::DesktopApplicationScanner(DesktopLocale locale,
                                                     DesktopEntryFilter filter)
    : m_locale(std::move(locale))
    , m_filter(std::move(filter)) {}

QSet<QString> DesktopApplicationScanner::scan(const QStringList& folders,
                                              const QSet<QString>& maskedIds,
                                              const Visitor& found) const {
    Listing listing;
    for (const QString& folder : folders)
        listing.walk(QDir::cleanPath(folder), maskedIds);
    const std::vector<ListedFile>& files = listing.files();
    ParallelReader reader(files, m_locale);
    ExecutableSearch programs = ExecutableSearch::fromEnvironment();
    QSet<QString> decided;
    QSet<QString> masked;
    for (size_t i = 0; i < files.size(); ++i) {
        // The first readable file of an id decides for it; a later one of
        // the same id is read (on a helper) but passed by.
        const ListedFile& file = files[i];
        std::optional<DesktopEntry> entry = reader.take(i);
        if (!entry || decided.contains(file.id))
            continue;
        decided.insert(file.id);
        if (!m_filter.isLaunchable(*entry, programs)) {
            masked.insert(file.id);
            continue;
        }
        std::optional<QString> executable;
        if (const std::optional<QString> program = desktopExecProgram(entry->exec))
            executable = programs.find(*program);
        if (!found(DesktopApplication{file.id, QDir::cleanPath(file.path), std::move(*entry),
                                      std::move(executable)}))
            break;
    }
    return masked;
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
