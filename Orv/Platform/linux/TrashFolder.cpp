// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/TrashFolder.h"

#include "Core/Storage/XdgBaseDirectories.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Orv {

namespace {

// Every step goes through a descriptor of the folder already opened, and
// every open refuses symbolic links, so a link swapped in while we work is
// never followed either.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

void removeContents(int folder);

void removeEntry(int parent, const char* name) {
    // unlink removes files and links alike (a link, not what it points to);
    // Linux answers EISDIR for a folder.
    if (unlinkat(parent, name, 0) == 0 || errno != EISDIR)
        return;
    const int folder = openat(parent, name, folderFlags);
    if (folder < 0)
        return;
    removeContents(folder);
    close(folder);
    unlinkat(parent, name, AT_REMOVEDIR);
}

void removeContents(int folder) {
    // Entries of a folder without write permission cannot be unlinked; it is
    // ours and about to go, so open it up first.
    struct stat status {};
    if (fstat(folder, &status) == 0 && (status.st_mode & S_IRWXU) != S_IRWXU)
        fchmod(folder, (status.st_mode & 07777) | S_IRWXU);

    const int listing = dup(folder);
    if (listing < 0)
        return;
    DIR* dir = fdopendir(listing);
    if (!dir) {
        close(listing);
        return;
    }
    // Read the names first: removing while reading may skip entries.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : names)
        removeEntry(folder, name.c_str());
}

} // namespace

TrashFolder::TrashFolder(QString path)
    : m_path(std::move(path)) {}

QString TrashFolder::homeTrashPath() {
    return XdgBaseDirectories::dataHome() + QStringLiteral("/Trash");
}

void TrashFolder::empty() const {
    const int trash =
        open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (trash < 0)
        return;
    for (const char* part : {"files", "info"}) {
        const int folder = openat(trash, part, folderFlags);
        if (folder < 0)
            continue;
        removeContents(folder);
        close(folder);
    }
    close(trash);
}

qsizetype TrashFolder::itemCount() const {
    const int trash =
        open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (trash < 0)
        return 0;
    const int files = openat(trash, "files", folderFlags);
    close(trash);
    if (files < 0)
        return 0;
    DIR* dir = fdopendir(files);
    if (!dir) {
        close(files);
        return 0;
    }
    qsizetype count = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            ++count;
    }
    closedir(dir);
    return count;
}

} // namespace Orv
