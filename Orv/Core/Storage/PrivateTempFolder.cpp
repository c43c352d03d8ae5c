// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/PrivateTempFolder.h"

#include "Core/Storage/Json.h"
#include "Core/Storage/PrivateFolder.h"
#include "Core/Storage/XdgBaseDirectories.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

namespace Orv {

namespace {

// Finds or makes the folder for pasted images, names the images, and deletes old ones. `ensure`
// makes the folder private first, then sweeps it the first time this process sees that path. The
// sweep deletes only names that `isPastedImageName` accepts, so the prefix and suffix here tie
// name making, name checking and deletion together: a change to either leaves images named the old
// way on disk.
constexpr QStringView pastedImagePrefix = u"orv-paste-";
constexpr QStringView pastedImageSuffix = u".png";
constexpr qint64 pastedImageLifetimeSeconds = 24 * 60 * 60;

} // namespace

std::optional<QString> PrivateTempFolder::ensure() {
    QString folder = path();
    if (!PrivateFolder::ensureExclusive(folder))
        return std::nullopt;
    // Pasted images are deleted with their chips, not after a submit (the
    // command got their paths): the first use of a folder in a run clears
    // what earlier runs left behind.
    static QMutex sweptMutex;
    // Keyed by path because `path` reads the environment on each call, so the folder can differ
    // within one run.
    static QSet<QString> swept;
    {
        QMutexLocker locker(&sweptMutex);
        if (swept.contains(folder))
            return folder;
        // Marked before the sweep, so the lock isn't held during file deletion and a second caller
        // doesn't repeat it; that caller may return while the sweep is still going.
        swept.insert(folder);
    }
    removeExpiredPastedImages(folder, QDateTime::currentDateTimeUtc());
    return folder;
}

QString PrivateTempFolder::path() {
    return XdgBaseDirectories::runtimeDir().value_or(XdgBaseDirectories::cacheHome()) +
           QStringLiteral("/orv");
}

QString PrivateTempFolder::newPastedImageName() {
    return pastedImagePrefix + Json::uuidText(QUuid::createUuid()) + pastedImageSuffix;
}

bool PrivateTempFolder::isPastedImageName(QStringView fileName) {
    constexpr qsizetype uuidLength = 36;
    // The length must be 10 + 36 + 4 = 50. Testing it first keeps the `sliced` call below within
    // range.
    return fileName.size() == pastedImagePrefix.size() + uuidLength + pastedImageSuffix.size() &&
           fileName.startsWith(pastedImagePrefix) && fileName.endsWith(pastedImageSuffix) &&
           Json::parseUuid(fileName.sliced(pastedImagePrefix.size(), uuidLength)).has_value();
}

int PrivateTempFolder::removeExpiredPastedImages(const QString& folder, const QDateTime& now) {
    const QDir dir(folder);
    // With `now` at 200000 seconds the cutoff is 113600: a file modified at 113599 goes, one at
    // 113600 stays.
    const qint64 cutoff = now.toSecsSinceEpoch() - pastedImageLifetimeSeconds;
    int removed = 0;
    const QStringList names =
        dir.entryList({pastedImagePrefix + QStringLiteral("*") + pastedImageSuffix},
                      QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        // The wildcard above also matches names such as "orv-paste-notes.png", which this check
        // spares.
        if (!isPastedImageName(name))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat info;
        // `lstat` describes a link itself, not its target, so a symbolic link with a matching name
        // fails the regular-file test and is kept.
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::getuid() || info.st_mtime >= cutoff)
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace Orv
