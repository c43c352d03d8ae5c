#include "Core/StoreFolder.h"

#include "Core/PrivateFolder.h"

#include <QDir>

namespace Orv {

namespace {

QString dataHome() {
    // The XDG base-directory rules ignore a relative value.
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

} // namespace

QString StoreFolder::ensure() {
    const QString path = dataHome() + QStringLiteral("/orv");
    PrivateFolder::create(path);
    return path;
}

QString StoreFolder::filePath(QStringView fileName) {
    return ensure() + u'/' + fileName;
}

} // namespace Orv
