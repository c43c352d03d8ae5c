#include "Core/PrivateTempFolder.h"

#include "Core/PrivateFolder.h"

#include <QDir>

namespace Orv {

namespace {

// The base-directory rules ignore an unset, empty or relative value.
std::optional<QString> absoluteEnvironmentPath(const char* name) {
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty() || !QDir::isAbsolutePath(value))
        return std::nullopt;
    return QDir::cleanPath(value);
}

} // namespace

std::optional<QString> PrivateTempFolder::ensure() {
    std::optional<QString> base = absoluteEnvironmentPath("XDG_RUNTIME_DIR");
    if (!base)
        base = absoluteEnvironmentPath("XDG_CACHE_HOME");
    if (!base)
        base = QDir::homePath() + QStringLiteral("/.cache");
    const QString path = *base + QStringLiteral("/orv");
    if (!PrivateFolder::ensureExclusive(path))
        return std::nullopt;
    return path;
}

} // namespace Orv
