// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orv {

namespace {

constexpr QFileDevice::Permissions ownerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

} // namespace

void PrivateFolder::create(const QString& path) {
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return;
    const QFileInfo info(path);
    const QString parent = info.absolutePath();
    if (parent != path)
        create(parent);
    QDir(parent).mkdir(info.fileName(), ownerOnly);
}

bool PrivateFolder::ensureExclusive(const QString& path) {
    create(path);
    // Checked and changed through one descriptor opened without following a
    // link, so what is checked is what is changed.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool exclusive = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
    if (exclusive && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        exclusive = ::fchmod(fd, S_IRWXU) == 0;
    ::close(fd);
    return exclusive;
}

} // namespace Orv
