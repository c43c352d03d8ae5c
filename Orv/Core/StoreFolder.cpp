#include "Core/StoreFolder.h"

#include <QDir>
#include <QFileInfo>

namespace Orv {

namespace {

QString dataHome() {
    // The XDG base-directory rules ignore a relative value.
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

void createPrivateFolder(const QString& path) {
    if (QFileInfo::exists(path))
        return;
    const QFileInfo info(path);
    const QString parent = info.absolutePath();
    if (parent != path)
        createPrivateFolder(parent);
    QDir(parent).mkdir(info.fileName(),
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

QString StoreFolder::ensure() {
    const QString path = dataHome() + QStringLiteral("/orv");
    createPrivateFolder(path);
    return path;
}

QString StoreFolder::filePath(QStringView fileName) {
    return ensure() + u'/' + fileName;
}

} // namespace Orv
