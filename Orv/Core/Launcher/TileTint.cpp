// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Launcher/TileTint.h"

#include <array>

namespace Orv {

namespace {

// Indexed by the enumerator's value, so both orders must agree: `Blue` is 0 and finds "blue",
// `Gray` is 11 and finds "gray".
constexpr std::array<QStringView, 12> tintNames = {
    u"blue",   u"red",  u"orange", u"yellow", u"green", u"purple",
    u"indigo", u"pink", u"teal",   u"cyan",   u"mint",  u"gray",
};

} // namespace

// `at` throws `std::out_of_range` for a value outside the enum.
QString tileTintName(TileTint tint) {
    return tintNames.at(static_cast<size_t>(tint)).toString();
}

std::optional<TileTint> tileTintFromName(QStringView name) {
    for (size_t index = 0; index < tintNames.size(); ++index) {
        if (tintNames[index] == name)
            return static_cast<TileTint>(index);
    }
    return std::nullopt;
}

} // namespace Orv
