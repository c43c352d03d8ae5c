// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target over the icon-theme.cache reader: a file it accepts is
// walked whole by its lookups without reading past the end, and every image
// names a directory of the file's list.

#include "Platform/linux/IconThemeCache.h"
#include "Require.h"

#include <cstddef>
#include <cstdint>

using Orv::Fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto cache = Orv::IconThemeCache::fromBytes(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!cache)
        return 0;
    QStringList names = cache->names();
    // Names the file may lack, in used buckets or not.
    names << QStringLiteral("folder") << QStringLiteral("caf\u00e9") << QString();
    for (const QString& name : std::as_const(names)) {
        for (const Orv::IconThemeCache::Image& image : cache->images(name))
            require(image.directory >= 0 && image.directory < cache->directories().size());
    }
    return 0;
}
