// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/PrivateTempFolder.h"

#include "Core/Storage/PrivateFolder.h"
#include "Core/Storage/XdgBaseDirectories.h"

namespace Orv {

std::optional<QString> PrivateTempFolder::ensure() {
    const QString path =
        XdgBaseDirectories::runtimeDir().value_or(XdgBaseDirectories::cacheHome()) +
        QStringLiteral("/orv");
    if (!PrivateFolder::ensureExclusive(path))
        return std::nullopt;
    return path;
}

} // namespace Orv
