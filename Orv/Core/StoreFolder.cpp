/*
 * Builds file paths inside the orv folder under the XDG data home, requesting the folder's
 * creation before each path is returned.
 */
#include "Core/StoreFolder.h"

#include "Core/PrivateFolder.h"
#include "Core/XdgBaseDirectories.h"

namespace Orv {

QString StoreFolder::ensure() {
    const QString path = XdgBaseDirectories::dataHome() + QStringLiteral("/orv");
    PrivateFolder::create(path);
    return path;
}

QString StoreFolder::filePath(QStringView fileName) {
    return ensure() + u'/' + fileName;
}

} // namespace Orv
