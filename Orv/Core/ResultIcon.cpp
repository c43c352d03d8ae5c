/*
 * Builds the icon values that results show and hashes them. Apart from the empty icon, which is
 * the default one, a factory sets a kind and fills just what that kind uses: a URL for a file, a
 * name for a symbol, desktop id or asset, and a name with a tint for a tile. The hash picks its
 * fields by the same kinds.
 */
#include "Core/ResultIcon.h"

namespace Orv {

ResultIcon ResultIcon::systemSymbol(QString name) {
    ResultIcon icon;
    icon.m_kind = Kind::SystemSymbol;
    icon.m_name = std::move(name);
    return icon;
}

ResultIcon ResultIcon::file(QUrl url) {
    ResultIcon icon;
    icon.m_kind = Kind::File;
    icon.m_fileUrl = std::move(url);
    return icon;
}

ResultIcon ResultIcon::bundleIdentifier(QString desktopId) {
    ResultIcon icon;
    icon.m_kind = Kind::BundleIdentifier;
    icon.m_name = std::move(desktopId);
    return icon;
}

ResultIcon ResultIcon::asset(QString name) {
    ResultIcon icon;
    icon.m_kind = Kind::Asset;
    icon.m_name = std::move(name);
    return icon;
}

ResultIcon ResultIcon::empty() {
    return ResultIcon();
}

ResultIcon ResultIcon::tile(QString symbol, TileTint tint) {
    ResultIcon icon;
    icon.m_kind = Kind::Tile;
    icon.m_name = std::move(symbol);
    icon.m_tint = tint;
    return icon;
}

size_t qHash(const ResultIcon& icon, size_t seed) {
    // The kind goes into every hash, so a symbol and an asset both named "star" feed it different
    // values.
    const int kind = static_cast<int>(icon.kind());
    switch (icon.kind()) {
    case ResultIcon::Kind::File:
        return qHashMulti(seed, kind, icon.fileUrl());
    case ResultIcon::Kind::Empty:
        return qHashMulti(seed, kind);
    case ResultIcon::Kind::Tile:
        return qHashMulti(seed, kind, icon.name(), tileTintName(icon.tint()));
    case ResultIcon::Kind::SystemSymbol:
    case ResultIcon::Kind::BundleIdentifier:
    case ResultIcon::Kind::Asset:
        break;
    }
    return qHashMulti(seed, kind, icon.name());
}

} // namespace Orv
