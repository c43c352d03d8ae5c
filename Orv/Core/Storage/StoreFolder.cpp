// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/StoreFolder.h"

#include "Core/Storage/PrivateFolder.h"
#include "Core/Storage/XdgBaseDirectories.h"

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
