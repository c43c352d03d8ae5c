// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchPlaceholderHint.h"

#include <QString>

#include <utility>

namespace Orv {

/// A placeholder hint a feature offers for its modes, where it sits among
/// the hints, and which entered mode uses it up. Plain value.
struct ModePlaceholderHint {
    /// `shown` at `place`, used up by the modes of `owner`, or by its mode
    /// `ownModeID` only when that is given.
    ModePlaceholderHint(SearchPlaceholderHint shown, int place, QString owner,
                        QString ownModeID = {})
        : hint(std::move(shown))
        , position(place)
        , ownerProviderID(std::move(owner))
        , modeID(std::move(ownModeID)) {}

    /// What the search field shows, and the id stored once it is used.
    SearchPlaceholderHint hint;
    /// Its place among all hints: smaller first; equal positions keep their
    /// registration order.
    int position = 0;
    /// Entering a mode of this provider uses the hint up …
    QString ownerProviderID;
    /// … a mode with this id only, when set. A hint for the entered mode's
    /// own id wins over one for every mode of its owner.
    QString modeID;

    friend bool operator==(const ModePlaceholderHint&, const ModePlaceholderHint&) = default;
};

} // namespace Orv
