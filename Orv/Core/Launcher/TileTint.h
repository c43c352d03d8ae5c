// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace Orv {

/// The colours of an icon tile, in their fixed order. A tint is stored and
/// compared by its name ("blue" ... "gray"); the colour itself is the row
/// renderer's.
enum class TileTint {
    Blue,
    Red,
    Orange,
    Yellow,
    Green,
    Purple,
    Indigo,
    Pink,
    Teal,
    Cyan,
    Mint,
    Gray,
};

/// The name a tint is stored under, such as "blue".
QString tileTintName(TileTint tint);

/// The tint stored under `name`; none for any other text (names are exact
/// and lower case).
std::optional<TileTint> tileTintFromName(QStringView name);

} // namespace Orv
