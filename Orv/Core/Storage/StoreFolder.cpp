// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/StoreFolder.h"

#include "Core/Logging/Logging.h"
#include "Core/Storage/PrivateFolder.h"
#include "Core/Storage/XdgBaseDirectories.h"

#include <QSet>

namespace Orv {

namespace {

QString folderPath() {
    return XdgBaseDirectories::dataHome() + QStringLiteral("/orv");
}

// `path` made this user's private folder; none, said once per folder, when
// it cannot be.
std::optional<QString> ensurePrivate(const QString& path) {
    if (PrivateFolder::ensureExclusive(path))
        return path;
    // Every store asks; one line says it.
    static QSet<QString> reported;
    if (!reported.contains(path)) {
        reported.insert(path);
        qCWarning(lcStore).noquote()
            << QStringLiteral("orv: not keeping files in %1: it is not a private folder of this "
                              "user; changes will not be saved")
                   .arg(path);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> StoreFolder::ensure() {
    return ensurePrivate(folderPath());
}

std::optional<QString> StoreFolder::ensureSubfolder(QStringView name) {
    const std::optional<QString> folder = ensure();
    if (!folder)
        return std::nullopt;
    return ensurePrivate(*folder + u'/' + name);
}

QString StoreFolder::filePath(QStringView fileName) {
    return ensure().value_or(folderPath()) + u'/' + fileName;
}

} // namespace Orv
