// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace Orv::Bench {

/// A small xorshift generator with a fixed seed, so every run of a benchmark
/// works on the same generated input. One thread.
class FixedSeedRandom {
public:
    /// A number in [0, bound).
    std::uint32_t below(std::uint32_t bound) {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return std::uint32_t(m_state % bound);
    }

private:
    std::uint64_t m_state = 0x9e3779b97f4a7c15;
};

} // namespace Orv::Bench
