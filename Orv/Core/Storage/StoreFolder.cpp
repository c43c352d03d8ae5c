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

} // namespace

std::optional<QString> StoreFolder::ensure() {
    const QString path = folderPath();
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

QString StoreFolder::filePath(QStringView fileName) {
    return ensure().value_or(folderPath()) + u'/' + fileName;
}

} // namespace Orv
