// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextExpansion/Quicklinks/Quicklink.h"

#include <QString>

#include <optional>

namespace Orv {

/// What "orv.quicklinks.open" is handed: the link as the search found it and
/// the text typed after its keyword, if any. Plain value; main thread.
struct QuicklinkInvocation {
    Quicklink link;
    std::optional<QString> argument;
};

} // namespace Orv
