// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv::Fuzz {

/// Traps when a result breaks what the code under test promises, so
/// libFuzzer keeps the input that broke it.
inline void require(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace Orv::Fuzz
