// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/CancellationToken.h"

namespace Orv {

/// The write side of a cancellation flag. Copies share one flag.
/// Main thread only.
class CancellationSource {
public:
    CancellationSource();

    /// Sets the flag and runs every callback registered on its tokens, once.
    void cancel();

    /// True once `cancel` was called.
    bool isCancelled() const;

    /// A token that observes this source.
    CancellationToken token() const;

private:
    std::shared_ptr<detail::CancellationState> d;
};

} // namespace Orv
