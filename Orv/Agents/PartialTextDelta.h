// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

/// A fragment of assistant text streamed before its complete block arrives.
/// Plain value; any thread.
struct PartialTextDelta {
    /// The index of the assistant content block the fragment belongs to.
    qint64 blockIndex = 0;
    /// The fragment, to be appended to what the block has so far.
    QString text;

    friend bool operator==(const PartialTextDelta&, const PartialTextDelta&) = default;
};

} // namespace Orv
