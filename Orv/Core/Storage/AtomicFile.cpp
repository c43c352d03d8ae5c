// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/AtomicFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Orv {

namespace {

constexpr QStringView temporaryInfix = u".tmp-";
// mkostemp replaces six X with letters and digits.
constexpr qsizetype temporaryRandomLength = 6;
constexpr int maxAsideNames = 1000;

QString errorText(int error) {
    return QString::fromStdString(std::generic_category().message(error));
}

bool isAsciiAlphanumeric(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The rename is only durable once the folder's entry is; failure here loses
// nothing that was there before, so it is not reported.
void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// rename(2) that fails with EEXIST instead of replacing an existing file.
int renameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without RENAME_NOREPLACE: the folder is private, so
    // nobody else can take the name between the check and the rename.
    struct stat info;
    if (::lstat(to.constData(), &info) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

} // namespace

std::optional<QString> AtomicFile::write(const QString& path, const QByteArray& bytes) {
    QByteArray temporary =
        QFile::encodeName(path + temporaryInfix + QString(temporaryRandomLength, u'X'));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errorText(errno);
    // Written, then on the disk before the rename: after a power loss the old
    // file is still there or the new one is complete.
    if (!writeAll(fd, bytes) || ::fdatasync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        return errorText(error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return errorText(error);
    }
    const QByteArray target = QFile::encodeName(path);
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return errorText(error);
    }
    syncFolder(QFile::encodeName(QFileInfo(path).absolutePath()));
    return std::nullopt;
}

bool AtomicFile::isTemporaryName(QStringView fileName, QStringView targetName) {
    if (fileName.size() != targetName.size() + temporaryInfix.size() + temporaryRandomLength ||
        !fileName.startsWith(targetName) ||
        fileName.sliced(targetName.size(), temporaryInfix.size()) != temporaryInfix)
        return false;
    const QStringView random = fileName.last(temporaryRandomLength);
    return std::all_of(random.begin(), random.end(), isAsciiAlphanumeric);
}

int AtomicFile::removeStaleTemporaries(const QString& path) {
    const QFileInfo target(path);
    const QString targetName = target.fileName();
    const QDir folder = target.absoluteDir();
    int removed = 0;
    // Each name is checked here: a name filter would compile a pattern for
    // every store at the start.
    QDirIterator entries(folder.path(),
                         QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        if (!isTemporaryName(name, targetName))
            continue;
        const QByteArray candidate = QFile::encodeName(folder.filePath(name));
        struct stat info;
        if (::lstat(candidate.constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::getuid())
            continue;
        if (::unlink(candidate.constData()) == 0)
            ++removed;
    }
    return removed;
}

AtomicFile::MoveResult AtomicFile::moveAside(const QString& path) {
    const QByteArray from = QFile::encodeName(path);
    struct stat info;
    if (::lstat(from.constData(), &info) != 0)
        return {QString(), errno == ENOENT ? std::nullopt : std::optional(errorText(errno))};
    const QString base = path + QStringLiteral(".unreadable");
    for (int number = 0; number < maxAsideNames; ++number) {
        const QString aside = number == 0 ? base : base + u'.' + QString::number(number);
        const QByteArray to = QFile::encodeName(aside);
        const int error = renameNoReplace(from, to);
        if (error == EEXIST)
            continue;
        if (error != 0)
            return {QString(), errorText(error)};
        // A copy of the user's data: as private as the store's own file. A
        // symbolic link has no mode of its own to change.
        if (!S_ISLNK(info.st_mode))
            ::chmod(to.constData(), S_IRUSR | S_IWUSR);
        return {aside, std::nullopt};
    }
    return {QString(), errorText(EEXIST)};
}

} // namespace Orv
