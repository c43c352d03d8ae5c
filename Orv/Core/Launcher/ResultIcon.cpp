// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Launcher/ResultIcon.h"

namespace Orv {

// Describes an icon as a kind plus the fields that kind uses. The factories with arguments fill
// those fields and leave the others at their defaults, so the name holds a symbol, a desktop id or
// an asset name depending on the kind. `kindName` and `qHash` both branch on the kind.
ResultIcon::ResultIcon(Kind kind, QString name, QUrl fileUrl, TileTint tint)
    : m_kind(kind)
    , m_name(std::move(name))
    , m_fileUrl(std::move(fileUrl))
    , m_tint(tint) {}

ResultIcon ResultIcon::systemSymbol(QString name) {
    return ResultIcon(Kind::SystemSymbol, std::move(name), {}, {});
}

ResultIcon ResultIcon::file(QUrl url) {
    return ResultIcon(Kind::File, {}, std::move(url), {});
}

ResultIcon ResultIcon::bundleIdentifier(QString desktopId) {
    return ResultIcon(Kind::BundleIdentifier, std::move(desktopId), {}, {});
}

ResultIcon ResultIcon::asset(QString name) {
    return ResultIcon(Kind::Asset, std::move(name), {}, {});
}

ResultIcon ResultIcon::empty() {
    return ResultIcon();
}

ResultIcon ResultIcon::tile(QString symbol, TileTint tint) {
    return ResultIcon(Kind::Tile, std::move(symbol), {}, tint);
}

QString ResultIcon::kindName() const {
    switch (m_kind) {
    case Kind::SystemSymbol:
        return QStringLiteral("systemSymbol");
    case Kind::File:
        return QStringLiteral("file");
    case Kind::BundleIdentifier:
        return QStringLiteral("bundleIdentifier");
    case Kind::Asset:
        return QStringLiteral("asset");
    case Kind::Empty:
        return QStringLiteral("empty");
    case Kind::Tile:
        return QStringLiteral("tile");
    }
    // The switch has no `default`, so compilers can warn when a new kind lacks a case; this line
    // answers for a value outside the listed ones.
    return QStringLiteral("empty");
}

// The kind is mixed in so that a symbol and an asset with the same name normally hash apart. Equal
// icons must hash equally, so hash only what equality compares.
size_t qHash(const ResultIcon& icon, size_t seed) {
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
