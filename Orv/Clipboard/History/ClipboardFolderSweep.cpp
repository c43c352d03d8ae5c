// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/History/ClipboardFolderSweep.h"

#include "Core/Storage/AtomicFile.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace Orv {

namespace {

// Lists a folder and sorts its files by name: those in the named set have their sizes reported,
// and unnamed ones that fit the pattern, or are temporaries of such names, are deleted. Files that
// match neither are left alone.
constexpr QStringView temporaryInfix = u".tmp-";

// Whether `name` is a temporary file of a write of a file `isName` accepts.
bool isTemporaryOfName(const QString& name, ClipboardFolderSweep::NamePattern isName) {
    // At 0 there is no target name before the infix, and -1 means no infix; "a.png.tmp-x" gives 5
    // and the target "a.png".
    const qsizetype infix = name.lastIndexOf(temporaryInfix);
    if (infix <= 0)
        return false;
    const QStringView target = QStringView(name).first(infix);
    return isName(target) && AtomicFile::isTemporaryName(name, target);
}

} // namespace

ClipboardFolderSweep::Result
ClipboardFolderSweep::run(const QString& folder, const QSet<QString>& named, NamePattern isName) {
    Result result;
    if (folder.isEmpty())
        return result;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const bool listed = named.contains(name);
        if (!listed && !isName(name) && !isTemporaryOfName(name, isName))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat info;
        // lstat does not follow links, so a symbolic link is skipped, neither measured nor
        // removed.
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (listed) {
            result.namedSizes.insert(name, qint64(info.st_size));
            continue;
        }
        // Only files of the current user are removed, and a failed unlink is not counted.
        if (info.st_uid == ::getuid() && ::unlink(path.constData()) == 0)
            ++result.removed;
    }
    return result;
}

} // namespace Orv
