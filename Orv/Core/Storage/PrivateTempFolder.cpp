// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/PrivateTempFolder.h"

#include "Core/Storage/Json.h"
#include "Core/Storage/PrivateFolder.h"
#include "Core/Storage/XdgBaseDirectories.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

namespace Orv {

namespace {

constexpr QStringView pastedImagePrefix = u"orv-paste-";
constexpr QStringView pastedImageSuffix = u".png";
constexpr qint64 pastedImageLifetimeSeconds = 24 * 60 * 60;

} // namespace

std::optional<QString> PrivateTempFolder::ensure() {
    const QString path =
        XdgBaseDirectories::runtimeDir().value_or(XdgBaseDirectories::cacheHome()) +
        QStringLiteral("/orv");
    if (!PrivateFolder::ensureExclusive(path))
        return std::nullopt;
    static QSet<QString> swept;
    if (!swept.contains(path)) {
        swept.insert(path);
        removeExpiredPastedImages(path, QDateTime::currentDateTimeUtc());
    }
    return path;
}

QString PrivateTempFolder::newPastedImageName() {
    return pastedImagePrefix + Json::uuidText(QUuid::createUuid()) + pastedImageSuffix;
}

bool PrivateTempFolder::isPastedImageName(QStringView fileName) {
    constexpr qsizetype uuidLength = 36;
    return fileName.size() == pastedImagePrefix.size() + uuidLength + pastedImageSuffix.size() &&
           fileName.startsWith(pastedImagePrefix) && fileName.endsWith(pastedImageSuffix) &&
           Json::parseUuid(fileName.sliced(pastedImagePrefix.size(), uuidLength)).has_value();
}

int PrivateTempFolder::removeExpiredPastedImages(const QString& folder, const QDateTime& now) {
    const QDir dir(folder);
    const qint64 cutoff = now.toSecsSinceEpoch() - pastedImageLifetimeSeconds;
    int removed = 0;
    const QStringList names =
        dir.entryList({pastedImagePrefix + QStringLiteral("*") + pastedImageSuffix},
                      QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!isPastedImageName(name))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat info;
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::getuid() || info.st_mtime >= cutoff)
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace Orv
