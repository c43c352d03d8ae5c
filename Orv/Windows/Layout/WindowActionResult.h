// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Utilities/TileCommandResult.h"

namespace Orv {

struct WindowCommandEntry;

/// One row of the window layout commands ("Left Half", "Move to Next
/// Display" …) on a tinted tile, found by its title or keywords; Return runs
/// its command ("Open"). Plain value; main thread.
class WindowActionResult final : public TileCommandResult {
public:
    /// The row of `entry`, with the row's own subtitle.
    explicit WindowActionResult(const WindowCommandEntry& entry);

    /// The default row's "Window" badge.
    QVariant rowData() const override;
    /// The title, with the keywords and then the subtitle as keywords.
    double score(const SearchQuery& query) const override;
};

} // namespace Orv
