// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// Where the picture of a symbol name comes from: an icon of the desktop's
/// icon theme (its "-symbolic" form first), or a drawing bundled with Orv.
struct SymbolSource {
    /// The freedesktop icon name, such as "edit-copy"; empty for a bundled one.
    QString themeIcon;
    /// The resource path of Orv's own SVG; empty for a theme icon.
    QString bundledFile;
};

/// The one table from the symbol names the views use ("magnifyingglass",
/// "doc.on.doc" …) to their pictures. Pure table; any thread.
class SymbolTable {
public:
    /// The picture of `name`; none for a name the table does not know.
    static std::optional<SymbolSource> source(QStringView name);

    /// Orv's drawing shown for a name the table does not know.
    static QString unknownSymbolFile();

    /// Every name the table knows, sorted.
    static QStringList names();
};

} // namespace Orv
