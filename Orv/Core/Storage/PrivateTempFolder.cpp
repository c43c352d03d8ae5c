// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/PrivateTempFolder.h"

#include "Core/Storage/PrivateFolder.h"
#include "Core/Storage/XdgBaseDirectories.h"

namespace Orv {

std::optional<QString> PrivateTempFolder::ensure() {
    QString folder = path();
    if (!PrivateFolder::ensureExclusive(folder))
        return std::nullopt;
    return folder;
}

QString PrivateTempFolder::path() {
    return XdgBaseDirectories::runtimeDir().value_or(XdgBaseDirectories::cacheHome()) +
           QStringLiteral("/orv");
}

} // namespace Orv
