/*
 * Picks an "orv" folder under the runtime directory, or under the cache home without one, and
 * returns nullopt when ensureExclusive fails.
 */
#include "Core/PrivateTempFolder.h"

#include "Core/PrivateFolder.h"
#include "Core/XdgBaseDirectories.h"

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
